#pragma once
// The aim point turrets and homing missiles track: it sits on the camera of the form in play.

#include "platform/core/Behaviour.h"

namespace game {

class target_player : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "target_player";

  engine::Ref<engine::GameObject> RobotCamera;
  engine::Ref<engine::GameObject> Car_cam;
  engine::Ref<engine::GameObject> BikeCamera;
  engine::Ref<engine::GameObject> JetCamera;
  engine::Ref<engine::GameObject> Target;

  void Start() override { Target = RobotCamera; }
  void Update() override;

  static void Describe(engine::TypeBuilder<target_player>& t) {
    t.Field("RobotCamera", &target_player::RobotCamera)
        .Field("Car_cam", &target_player::Car_cam)
        .Field("BikeCamera", &target_player::BikeCamera)
        .Field("JetCamera", &target_player::JetCamera)
        .Field("Target", &target_player::Target);
  }
};

}  // namespace game
