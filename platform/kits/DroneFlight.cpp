/*
 * Each physics step turns the sticks into a pitch angle and takes the wanted velocity from that
 * angle, not from the stick, so speed builds and fades with the tilt.
 */
#include "platform/kits/DroneFlight.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/KitCasts.h"

namespace engine {

void DroneFlight::FixedUpdate() {
  Rigidbody& rb = BodyToMove(GetGameObject());
  const float dt = DeltaTime();
  Vec2 flight = flightStick ? flightStick->Read() : Vec2{};
  Vec2 climb = climbStick ? climbStick->Read() : Vec2{};

  pitch = MoveTowards(pitch, flight.y * maxPitch, pitchSpeed * dt);
  if (pitchBody) pitchBody->GetTransform().SetLocalRotation(Quat::AngleAxis(pitch, Vec3::Right()));

  Vec3 forward = GetTransform().GetForward();
  forward.y = 0;
  forward = forward.Length() > 1e-4f ? forward.Normalized() : Vec3::Forward();
  // The speed the tilt holds against the air; it is reached at the rate `response`.
  float share = maxPitch > 0 ? pitch / maxPitch : 0.0f;
  Vec3 wanted = forward * (share * maxSpeed) + Vec3::Up() * (climb.y * climbSpeed);
  // Capped at 1 so a long step lands on the wanted velocity instead of overshooting; at 0.02 s and
  // response 2.5, k is 0.05.
  float k = std::clamp(response * dt, 0.0f, 1.0f);
  Vec3 v = rb.velocity;
  rb.velocity = v + (wanted - v) * k;
  rb.angularVelocity = {0, flight.x * yawSpeed * kDegToRad, 0};
}

}  // namespace engine
