/*
 * Answers ray, sphere and overlap queries against a plain list of planes and boxes, testing each
 * shape in turn. A ray is a sphere cast of radius zero, so both share Cast, which keeps the
 * nearest hit. The Add methods normalise what they store, and the queries rely on that: plane
 * normals have unit length and box half extents are not negative.
 */
#include "platform/core/PhysicsQueryService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace engine {

namespace {

// A layer outside 0 to 31 matches no mask; the range test comes first because shifting by such an
// amount is undefined.
bool OnLayers(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }

// The entry distance of a ray into an axis-aligned box, with the face it enters by; nothing
// when it misses or starts inside (a shape holding the origin is not hit, as with real backends).
std::optional<std::pair<float, Vec3>> EnterBox(Vec3 origin, Vec3 dir, Vec3 center, Vec3 half) {
  const float o[3] = {origin.x - center.x, origin.y - center.y, origin.z - center.z};
  const float d[3] = {dir.x, dir.y, dir.z};
  const float h[3] = {half.x, half.y, half.z};
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray almost parallel to this pair of faces would divide by nearly zero. It misses if it
    // starts outside them; otherwise this axis sets no limit.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    float faceSign = -1;  // entering by the low face
    // For a box of half extent 1 at the origin, a ray from x = 5 towards -x gives t1 = 6 and t2 =
    // 4. The swap makes 4 the entry, by the high face, so the normal points to +x.
    if (t1 > t2) {
      std::swap(t1, t2);
      faceSign = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      sign = faceSign;
    }
    leave = std::min(leave, t2);
  }
  // The ray is inside the box only once it has entered on every axis and before it leaves on one.
  // Entering x at 4 after leaving y at 3 is a miss, and a negative entry means the box surrounds
  // the origin or lies behind it.
  if (axis < 0 || enter > leave || enter < 0) return std::nullopt;
  Vec3 normal{axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
  return std::pair{enter, normal};
}

}  // namespace

void HeadlessPhysicsQuery::AddPlane(Vec3 point, Vec3 normal, int layer, Ref<Collider> collider) {
  shapes_.push_back({false, point, normal.Normalized(), layer, std::move(collider)});
}

void HeadlessPhysicsQuery::AddBox(Vec3 center, Vec3 halfExtents, int layer, Ref<Collider> collider) {
  // A negative extent would reverse the bounds, and std::clamp in OverlapSphere needs its low
  // bound no greater than its high one.
  Vec3 half{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  shapes_.push_back({true, center, half, layer, std::move(collider)});
}

std::optional<CastHit> HeadlessPhysicsQuery::CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                                     uint32_t layerMask) const {
  return Cast(origin, 0, direction, maxDistance, layerMask);
}

std::optional<CastHit> HeadlessPhysicsQuery::CastSphere(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                        uint32_t layerMask) const {
  // Written as a negation so that NaN is refused along with negative radii.
  if (!(radius >= 0)) return std::nullopt;
  return Cast(origin, radius, direction, maxDistance, layerMask);
}

std::optional<CastHit> HeadlessPhysicsQuery::Cast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                  uint32_t mask) const {
  Vec3 dir = direction.Normalized();
  if (dir == Vec3{} || !(maxDistance > 0)) return std::nullopt;
  std::optional<CastHit> best;
  for (const Shape& s : shapes_) {
    if (!OnLayers(s.layer, mask)) continue;
    float t = 0;
    Vec3 normal;
    if (s.isBox) {
      // Growing the box by the radius on every side lets the sphere's centre be cast as a plain
      // ray.
      Vec3 grown = s.b + Vec3::One() * radius;
      auto entry = EnterBox(origin, dir, s.a, grown);
      if (!entry) continue;
      std::tie(t, normal) = *entry;
    } else {
      float height = Vec3::Dot(origin - s.a, s.b);
      if (std::fabs(height) <= radius) continue;  // starts touching or on it
      // The normal is turned to the side the cast starts from, so a plane can be hit from both
      // sides.
      normal = height > 0 ? s.b : -s.b;
      float approach = -Vec3::Dot(dir, normal);
      if (approach <= 0) continue;  // parallel or moving away
      // From height 5 with radius 1, straight down, approach is 1 and t is 4; at 45 degrees
      // approach is about 0.707 and t about 5.66.
      t = (std::fabs(height) - radius) / approach;
    }
    // At equal distances the shape added first stays the hit.
    if (t > maxDistance || (best && t >= best->distance)) continue;
    // `origin + dir * t` is the sphere's centre at contact; stepping back by the radius along the
    // normal gives the touching point.
    best = CastHit{origin + dir * t - normal * radius, normal, t, s.collider};
  }
  return best;
}

std::vector<Ref<Collider>> HeadlessPhysicsQuery::OverlapSphere(Vec3 center, float radius, uint32_t layerMask) const {
  std::vector<Ref<Collider>> found;
  if (!(radius >= 0)) return found;
  for (const Shape& s : shapes_) {
    if (!OnLayers(s.layer, layerMask)) continue;
    bool inside = false;
    if (s.isBox) {
      // The box's nearest point to the centre, within the radius.
      const Vec3 d = center - s.a;
      const Vec3 nearest{std::clamp(d.x, -s.b.x, s.b.x), std::clamp(d.y, -s.b.y, s.b.y), std::clamp(d.z, -s.b.z, s.b.z)};
      inside = (d - nearest).Length() < radius;
    } else {
      // The comparison is strict, so a sphere that just touches does not overlap, and a radius of
      // 0 finds nothing.
      inside = std::fabs(Vec3::Dot(center - s.a, s.b)) < radius;
    }
    if (inside) found.push_back(s.collider);
  }
  return found;
}

}  // namespace engine
