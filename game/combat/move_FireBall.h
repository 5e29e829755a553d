#pragma once
// The fireball's flight: it faces where the launch point faces and is pushed that way every
// physics step, so it turns when the robot turns.

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace game {

class move_FireBall : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "move_FireBall";

  engine::Ref<engine::GameObject> paticle_location;  // tagged "Location_Particle_1"; found while empty
  int32_t move_speed = 80;

  void FixedUpdate() override;

  static void Describe(engine::TypeBuilder<move_FireBall>& t);
};

}  // namespace game
