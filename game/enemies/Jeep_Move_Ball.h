/*
 * Each frame the shot copies its marker's rotation and gains force along it; only the tag and the
 * type name set it apart from Heli_fire_iap.
 */
#pragma once
// A jeep gun's shot, along its barrel.

#include "game/enemies/MoveBall.h"

namespace game {

class Jeep_Move_Ball : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Jeep_Move_Ball";

  engine::Ref<engine::GameObject> move_location;
  // A force factor, not a velocity.
  int32_t move_speed = 80;

  void Update() override { PushAlongMarker(*this, move_location, "Barrel", move_speed); }

  static void Describe(engine::TypeBuilder<Jeep_Move_Ball>& t) {
    t.Field("move_location", &Jeep_Move_Ball::move_location).Field("move_speed", &Jeep_Move_Ball::move_speed);
  }
};

}  // namespace game
