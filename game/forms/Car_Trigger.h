#pragma once
// A boardable vehicle's zone: its driving button shows while the player stands in it.

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace game {

class Car_Trigger : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Car_Trigger";

  // Found by the tags "Drive", "Drive2" and "Drive3" whenever empty.
  engine::Ref<engine::GameObject> DrivingButton1, DrivingButton2, DrivingButton3;
  int32_t VehicleNumber = 1;  // which of the three is this vehicle's, 1 to 3

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<Car_Trigger>& t);

 private:
  engine::GameObject& OwnButton() const;
};

}  // namespace game
