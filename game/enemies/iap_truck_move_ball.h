/*
 * Drives a truck's shot with the same per-frame PushAlongMarker call as the tank shells, but along
 * the marker named "Glass".
 */
#pragma once
// A truck gun's shot.

#include "game/enemies/MoveBall.h"

namespace game {

class iap_truck_move_ball : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "iap_truck_move_ball";

  engine::Ref<engine::GameObject> move_location;
  // Starting value only; the described field can replace it.
  int32_t move_speed = 80;

  void Update() override { PushAlongMarker(*this, move_location, "Glass", move_speed); }

  static void Describe(engine::TypeBuilder<iap_truck_move_ball>& t) {
    t.Field("move_location", &iap_truck_move_ball::move_location).Field("move_speed", &iap_truck_move_ball::move_speed);
  }
};

}  // namespace game
