/*
 * Flies a shell by calling PushAlongMarker every frame; this class only supplies the marker
 * reference, the name "tank_direction_jet" and the speed.
 */
#pragma once
// A tank's shell aimed at the Bee.

#include "game/enemies/MoveBall.h"

namespace game {

class Tank_Move_Ball_Jet : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Tank_Move_Ball_Jet";

  engine::Ref<engine::GameObject> tank_location;
  // Described as a field, so 80 is only the starting value.
  int32_t move_speed = 80;

  void Update() override { PushAlongMarker(*this, tank_location, "tank_direction_jet", move_speed); }

  static void Describe(engine::TypeBuilder<Tank_Move_Ball_Jet>& t) {
    t.Field("tank_location", &Tank_Move_Ball_Jet::tank_location).Field("move_speed", &Tank_Move_Ball_Jet::move_speed);
  }
};

}  // namespace game
