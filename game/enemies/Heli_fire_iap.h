/*
 * Each frame the shot takes the rotation of its marker and is pushed along it, all through
 * PushAlongMarker.
 */
#pragma once
// A helicopter's shot.

#include "game/enemies/MoveBall.h"

namespace game {

class Heli_fire_iap : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Heli_fire_iap";

  // May start empty: the first update then finds it by the "Dirt" tag.
  engine::Ref<engine::GameObject> move_location;
  int32_t move_speed = 80;

  void Update() override { PushAlongMarker(*this, move_location, "Dirt", move_speed); }

  static void Describe(engine::TypeBuilder<Heli_fire_iap>& t) {
    t.Field("move_location", &Heli_fire_iap::move_location).Field("move_speed", &Heli_fire_iap::move_speed);
  }
};

}  // namespace game
