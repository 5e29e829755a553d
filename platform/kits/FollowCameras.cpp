/*
 * Places a camera in two stages: a point eased toward its wanted place, then a pull along the line
 * to the look point when a wall is in the way. The eased point is kept apart from the final
 * position, so a wall does not disturb the easing.
 */
#include "platform/kits/FollowCameras.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/KitCasts.h"

namespace engine {

namespace {

Quat LookAlong(Vec3 direction) {
  Vec3 d = direction.Normalized();
  if (d.Length() < 0.5f) return Quat::Identity();
  // Positive pitch looks down, hence the minus: a y of -0.5 gives 30 degrees. The clamp keeps
  // rounding from pushing asin out of its domain.
  float pitch = std::asin(std::clamp(-d.y, -1.0f, 1.0f)) * kRadToDeg;
  return Quat::Euler(pitch, YawOf(d), 0);
}

}  // namespace

Vec3 FollowCamera::Wanted(const Transform& at) const {
  Vec3 back = at.GetForward();
  back.y = 0;
  back = back.Length() > 1e-4f ? back.Normalized() : Vec3::Forward();
  return at.GetPosition() - back * distance + Vec3::Up() * height;
}

Vec3 FollowCamera::LookPoint() const {
  GameObject* t = target.get();
  return t ? t->GetTransform().GetPosition() + Vec3::Up() * lookHeight : Vec3{};
}

void FollowCamera::LateUpdate() {
  GameObject* t = target.get();
  if (!t || !t->IsActiveInHierarchy()) return;
  Transform& self = GetTransform();
  // Someone else placed the camera (a switch hands one camera's place to the next): start there.
  if (!placed_ || !(self.GetPosition() == lastPlaced_)) {
    rig_ = self.GetPosition();
    reach_ = Vec3::Distance(rig_, LookPoint());
  }
  float k = std::clamp(smoothing * DeltaTime(), 0.0f, 1.0f);
  rig_ = rig_ + (Wanted(t->GetTransform()) - rig_) * k;

  Vec3 look = LookPoint();
  Vec3 offset = rig_ - look;
  float free = offset.Length();
  float allowed = free;
  if (free > 1e-4f) {
    std::optional<CastHit> wall = CastPast(*t, look, offset, free, collisionRadius);
    // The minimum gives way when the camera already stands nearer: with 0.5 free and minDistance
    // 0.8, the floor is 0.5.
    if (wall) allowed = std::max(std::min(minDistance, free), wall->distance);
  }
  reach_ = std::min(reach_, free);
  // From 2 m with 6 m allowed, a 0.02 s frame at 4 m/s backs out to 2.08 m.
  reach_ = allowed < reach_ ? allowed : std::min(allowed, reach_ + easeOutSpeed * DeltaTime());
  isPulledIn = reach_ < free - 1e-3f;

  Vec3 placed = free > 1e-4f ? look + offset * (reach_ / free) : rig_;
  self.SetPosition(placed);
  if (!(look == placed)) self.SetRotation(LookAlong(look - placed));
  // Read back rather than copied from `placed`, so the exact comparison next frame sees the value
  // as the transform reports it.
  lastPlaced_ = self.GetPosition();
  placed_ = true;
}

void BikeFollowCamera::Start() {
  if (bikes.empty()) return;
  target = bikes[Prefs().GetInt(robotNumberKey)];
}

void ThirdPersonCamera::Start() {
  if (!players.empty()) target = players[Prefs().GetInt(robotNumberKey)];
  if (target) orbitYaw = YawOf(target->GetTransform().GetForward());
}

void ThirdPersonCamera::LateUpdate() {
  if (lookStick) orbitYaw = WrapDegrees(orbitYaw + lookStick->Read().x * orbitSpeed * DeltaTime());
  // Runs after the yaw is turned, because it calls Wanted, which reads orbitYaw.
  FollowCamera::LateUpdate();
}

Vec3 ThirdPersonCamera::Wanted(const Transform& at) const {
  Vec3 back = Quat::AngleAxis(orbitYaw, Vec3::Up()) * Vec3::Forward();
  return at.GetPosition() - back * distance + Vec3::Up() * height;
}

}  // namespace engine
