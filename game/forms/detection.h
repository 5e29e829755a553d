#pragma once
// A parked car's zone: while the robot on foot stands in it, the pick-up button shows and this
// car is the one a grab takes.

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace game {

class detection : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "detection";

  /// The kind of car in reach (1 to 7) and the zone it belongs to: the last zone the robot
  /// stood in, for the whole run (scene loads do not reset them).
  static int32_t current_car_No;
  static engine::Ref<engine::GameObject> current_car;

  int32_t car_No = 0;  // this car's kind, 1 to 7
  engine::Ref<engine::GameObject> Pick_Button;

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<detection>& t);
};

}  // namespace game
