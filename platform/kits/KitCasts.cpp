/*
 * Shared helpers for moving objects: a cast that looks through the caster's own shapes, and
 * bounded steps and yaw arithmetic.
 */
#include "platform/kits/KitCasts.h"

#include <cmath>

#include "platform/core/Collider.h"
#include "platform/core/World.h"

namespace engine {

namespace {

// Climbs the parents starting with the object itself, so `self` counts as its own.
bool IsUnder(const GameObject& object, const GameObject& self) {
  for (const GameObject* o = &object; o; o = o->GetParent()) {
    if (o == &self) return true;
  }
  return false;
}

}  // namespace

std::optional<CastHit> CastPast(const GameObject& self, Vec3 origin, Vec3 direction, float maxDistance, float radius) {
  World* world = self.GetWorld();
  if (!world) return std::nullopt;
  const PhysicsQueryService& casts = world->GetServices().GetPhysics();
  // Made unit length so that steps along it are true distances; callers may pass any length.
  Vec3 dir = direction.Normalized();
  float travelled = 0;
  // A few own shapes may lie on the way (a body and its wheels' guards); past them, give up.
  for (int tries = 0; tries < 4; ++tries) {
    std::optional<CastHit> hit = radius > 0 ? casts.CastSphere(origin, radius, dir, maxDistance - travelled)
                                            : casts.CastRay(origin, dir, maxDistance - travelled);
    if (!hit) return std::nullopt;
    Collider* c = hit->collider.get();
    if (!c || !IsUnder(c->GetGameObject(), self)) {
      // The hit was measured from the moved origin. With an own shape at 0.3, the next cast starts
      // at 0.31, and a wall 1.0 further on is returned as 1.31.
      hit->distance += travelled;
      return hit;
    }
    // Step just past the own shape's surface and look again.
    float step = hit->distance + 0.01f;
    origin = origin + dir * step;
    travelled += step;
    if (travelled >= maxDistance) return std::nullopt;
  }
  return std::nullopt;
}

Rigidbody& BodyToMove(const GameObject& self) {
  Rigidbody* rb = self.FindComponent<Rigidbody>();
  if (!rb) throw SceneDataError("no Rigidbody on the object to move");
  return *rb;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
  Vec3 d = target - current;
  float length = d.Length();
  // Returns the target exactly, so a step never overshoots, and keeps a near-zero length out of
  // the division.
  if (length <= maxStep || length < 1e-9f) return target;
  return current + d * (maxStep / length);
}

float MoveTowards(float current, float target, float maxStep) {
  if (std::fabs(target - current) <= maxStep) return target;
  return current + (target > current ? maxStep : -maxStep);
}

float DeltaAngle(float from, float to) {
  // fmod leaves d between -360 and 360, so one correction is enough: from 350 to 10 gives -340,
  // then 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// With x as the first argument, 0 degrees is +z and 90 is +x.
float YawOf(Vec3 direction) { return std::atan2(direction.x, direction.z) * kRadToDeg; }

}  // namespace engine
