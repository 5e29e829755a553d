#include "game/forms/detection.h"

#include "platform/core/Collider.h"

namespace game {

int32_t detection::current_car_No = 0;
engine::Ref<engine::GameObject> detection::current_car;

void detection::OnTriggerStay(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  Pick_Button->SetActive(true);
  current_car_No = car_No;
  current_car = &GetGameObject();
}

// Any collider leaving hides the button; the robot still inside shows it again next step.
void detection::OnTriggerExit(engine::Collider&) { Pick_Button->SetActive(false); }

void detection::Describe(engine::TypeBuilder<detection>& t) {
  t.Field("car_No", &detection::car_No)
      .Field("Pick_Button", &detection::Pick_Button)
      .Static("current_car_No", &detection::current_car_No)
      .Static("current_car", &detection::current_car);
}

}  // namespace game
