/*
 * Flies a shell like the ones aimed at the Bee, through PushAlongMarker every frame, but along
 * "tank_direction_player".
 */
#pragma once
// A tank's shell aimed at the robot on foot.

#include "game/enemies/MoveBall.h"

namespace game {

class Tank_Move_Ball_Player : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Tank_Move_Ball_Player";

  // Handed to PushAlongMarker on each Update together with the marker's name and the speed.
  engine::Ref<engine::GameObject> tank_location;
  int32_t move_speed = 80;

  void Update() override { PushAlongMarker(*this, tank_location, "tank_direction_player", move_speed); }

  static void Describe(engine::TypeBuilder<Tank_Move_Ball_Player>& t) {
    t.Field("tank_location", &Tank_Move_Ball_Player::tank_location)
        .Field("move_speed", &Tank_Move_Ball_Player::move_speed);
  }
};

}  // namespace game
