#include "platform/kits/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/KitCasts.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kRayLift = 0.5f;  // metres
constexpr float kNoContact = -1;  // a compression no wheel on the road has
}  // namespace

void VehicleController::OnEnabled() {
  // Parked and placed again elsewhere: what the springs did before says nothing now.
  lastCompression_.assign(wheels.size(), kNoContact);
}

void VehicleController::FixedUpdate() {
  Rigidbody& rb = BodyToMove(GetGameObject());
  if (wheels.empty()) throw SceneDataError("no wheels: a vehicle needs at least one to stand on");
  if (!(suspensionLength > 0)) throw SceneDataError("suspensionLength must be above 0");
  const float dt = DeltaTime();
  if (!(dt > 0)) return;
  wheelsOnGround = Suspend(rb, dt);
  Drive(rb, dt);
}

int VehicleController::Suspend(Rigidbody& rb, float dt) {
  const Transform& self = GetTransform();
  lastCompression_.resize(wheels.size(), kNoContact);
  int touching = 0;
  float lift = 0;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    // The ray starts inside the body, above the mount, so a hard landing that drives the mount
    // into the road still finds it and pushes back out.
    Vec3 from = self.TransformPoint(wheels[i]) + Vec3::Up() * kRayLift;
    std::optional<CastHit> road = CastPast(GetGameObject(), from, -Vec3::Up(), suspensionLength + kRayLift);
    if (!road) {
      lastCompression_[i] = kNoContact;
      continue;
    }
    ++touching;
    float compression = suspensionLength + kRayLift - road->distance;
    // A wheel that just touched (or a vehicle just placed) has no closing speed to damp yet.
    float closing = lastCompression_[i] == kNoContact ? 0.0f : (compression - lastCompression_[i]) / dt;
    lastCompression_[i] = compression;
    // A spring only pushes; it never pulls the body down onto the road.
    lift += std::max(0.0f, springStrength * compression + springDamper * closing);
  }
  if (lift > 0) rb.AddForce(Vec3::Up() * lift, ForceMode::Force);
  return touching;
}

void VehicleController::Drive(Rigidbody& rb, float dt) {
  const Transform& self = GetTransform();
  Vec3 forward = self.GetForward();
  forward.y = 0;
  forward = forward.Normalized();
  Vec3 right = Vec3::Cross(Vec3::Up(), forward);
  Vec3 velocity = rb.velocity;
  float along = Vec3::Dot(velocity, forward);
  float across = Vec3::Dot(velocity, right);
  speed = along;

  bool gas = gasPedal && gasPedal->IsHeld();
  bool brake = brakePedal && brakePedal->IsHeld();
  float steer = steering ? steering->Read().x : 0.0f;
  float yawRate = 0;

  if (wheelsOnGround > 0) {
    if (gas && !brake) {
      along = along < 0 ? MoveTowards(along, 0, brakeStrength * dt) : std::min(maxSpeed, along + enginePower * dt);
    } else if (brake) {
      // Brakes to a stop, then backs up.
      along = along > 0.1f ? MoveTowards(along, 0, brakeStrength * dt)
                           : std::max(-reverseSpeed, along - enginePower * 0.5f * dt);
    } else {
      along = MoveTowards(along, 0, rollingResistance * dt);
    }
    across = MoveTowards(across, 0, grip * std::max(1.0f, std::fabs(across)) * dt);

    // As a wheelbase turns: the rate grows with speed, and the wheel turns less when fast.
    float wheelbase = 2.5f;
    if (wheels.size() >= 2) {
      float front = wheels[0].z, rear = wheels[0].z;
      for (const Vec3& w : wheels) {
        front = std::max(front, w.z);
        rear = std::min(rear, w.z);
      }
      wheelbase = std::max(0.5f, front - rear);
    }
    float angle = maxSteerAngle * steer / (1.0f + std::fabs(along) / 15.0f);
    yawRate = along * std::tan(angle * kDegToRad) / wheelbase;
    // Grip limits how hard it can turn: about one g sideways.
    float maxRate = kGravity / std::max(std::fabs(along), 1.0f);
    yawRate = std::clamp(yawRate, -maxRate, maxRate);
  }
  Vec3 flat = forward * along + right * across;
  rb.velocity = {flat.x, velocity.y, flat.z};
  rb.angularVelocity = {0, yawRate, 0};
  AfterDrive(yawRate);
}

void BikeController::AfterDrive(float yawRate) {
  // The lean that balances the turn: tan(lean) = v * yaw rate / g.
  float wanted = std::atan(speed * yawRate / kGravity) * kRadToDeg;
  wanted = std::clamp(wanted, -maxLean, maxLean);
  lean = MoveTowards(lean, wanted, leanSpeed * DeltaTime());
  if (leanBody) leanBody->GetTransform().SetLocalRotation(Quat::AngleAxis(-lean, Vec3::Forward()));
}

}  // namespace engine
