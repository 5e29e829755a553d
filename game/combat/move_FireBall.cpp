/*
 * Steers the fireball by the launch point's transform, read afresh at each step. move_speed scales
 * a force, not a velocity, so each push adds to the motion the body already has.
 */
#include "game/combat/move_FireBall.h"

#include "platform/core/Collider.h"

namespace game {

void move_FireBall::FixedUpdate() {
  if (!paticle_location) paticle_location = FindWithTag("Location_Particle_1");
  const engine::Transform& launch = paticle_location->GetTransform();
  GetTransform().SetRotation(launch.GetRotation());
  GetGameObject().GetComponent<engine::Rigidbody>()->AddForce(launch.GetForward() * static_cast<float>(move_speed));
}

void move_FireBall::Describe(engine::TypeBuilder<move_FireBall>& t) {
  t.Field("paticle_location", &move_FireBall::paticle_location).Field("move_speed", &move_FireBall::move_speed);
}

}  // namespace game
