/*
 * Shows one of three driving buttons while the player is inside the zone. Update fills the button
 * references by tag, and the trigger events switch the one picked by VehicleNumber.
 */
#include "game/forms/Car_Trigger.h"

#include <string>

#include "platform/core/Collider.h"

namespace game {

// Retries each frame only for references still empty, so a button that appears later is picked up.
void Car_Trigger::Update() {
  if (!DrivingButton1) DrivingButton1 = FindWithTag("Drive");
  if (!DrivingButton2) DrivingButton2 = FindWithTag("Drive2");
  if (!DrivingButton3) DrivingButton3 = FindWithTag("Drive3");
}

// An empty reference is caught by Need, a number outside 1 to 3 by the throw.
engine::GameObject& Car_Trigger::OwnButton() const {
  switch (VehicleNumber) {
    case 1: return DrivingButton1.Need();
    case 2: return DrivingButton2.Need();
    case 3: return DrivingButton3.Need();
    default: throw engine::SceneDataError("VehicleNumber " + std::to_string(VehicleNumber) + " is not 1, 2 or 3");
  }
}

void Car_Trigger::OnTriggerEnter(engine::Collider& other) {
  if (other.GetGameObject().CompareTag("Player")) OwnButton().SetActive(true);
}

// Repeating the entry step brings back a button that another collider's exit has hidden.
void Car_Trigger::OnTriggerStay(engine::Collider& other) { OnTriggerEnter(other); }

// Any collider leaving hides it; the player still inside shows it again on the next step.
void Car_Trigger::OnTriggerExit(engine::Collider&) { OwnButton().SetActive(false); }

void Car_Trigger::Describe(engine::TypeBuilder<Car_Trigger>& t) {
  t.Field("DrivingButton1", &Car_Trigger::DrivingButton1)
      .Field("DrivingButton2", &Car_Trigger::DrivingButton2)
      .Field("DrivingButton3", &Car_Trigger::DrivingButton3)
      .Field("VehicleNumber", &Car_Trigger::VehicleNumber);
}

}  // namespace game
