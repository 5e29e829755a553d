#pragma once
// A second tank's shell aimed at the Bee, from the same marker.

#include "game/enemies/MoveBall.h"

namespace game {

class Tank_Move_Ball_Jet1 : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Tank_Move_Ball_Jet1";

  engine::Ref<engine::GameObject> tank_location;
  int32_t move_speed = 80;

  void Update() override { PushAlongMarker(*this, tank_location, "tank_direction_jet", move_speed); }

  static void Describe(engine::TypeBuilder<Tank_Move_Ball_Jet1>& t) {
    t.Field("tank_location", &Tank_Move_Ball_Jet1::tank_location).Field("move_speed", &Tank_Move_Ball_Jet1::move_speed);
  }
};

}  // namespace game
