#include "platform/physics/FreePlace.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Collider.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Feet are lifted this much off the road, so the road under a form is not in the way.
constexpr float kFootClearance = 0.06f;

bool Ignored(const std::vector<const GameObject*>& ignore, const Ref<Collider>& collider) {
  if (!collider) return false;
  for (const GameObject* o = &collider->GetGameObject(); o; o = o->GetParent()) {
    if (std::find(ignore.begin(), ignore.end(), o) != ignore.end()) return true;
  }
  return false;
}

}  // namespace

bool IsFreePlace(const PhysicsQueryService& physics, const std::vector<const GameObject*>& ignore, Vec3 feet, PlaceShape shape) {
  const float r = std::max(0.05f, shape.radius);
  const float bottom = feet.y + kFootClearance + r;
  const float last = std::max(bottom, feet.y + shape.height - r);
  // Spheres up the capsule's axis, no further apart than their radius, cover its volume.
  const int count = 1 + static_cast<int>(std::ceil((last - bottom) / r));
  for (int i = 0; i < count; ++i) {
    const float y = count == 1 ? bottom : bottom + (last - bottom) * static_cast<float>(i) / static_cast<float>(count - 1);
    for (const Ref<Collider>& hit : physics.OverlapSphere({feet.x, y, feet.z}, r)) {
      if (!Ignored(ignore, hit)) return false;
    }
  }
  return true;
}

std::optional<Vec3> FindFreePlace(const PhysicsQueryService& physics, const std::vector<const GameObject*>& ignore, Vec3 wanted,
                                  PlaceShape shape, float reach, float step) {
  if (IsFreePlace(physics, ignore, wanted, shape)) return wanted;
  step = std::max(0.1f, step);
  // On the road under a spot: a ray from above the form's head, so a roof is not mistaken for it.
  auto onRoad = [&](Vec3 spot) -> std::optional<Vec3> {
    const Vec3 from{spot.x, wanted.y + shape.height, spot.z};
    const auto hit = physics.CastRay(from, -Vec3::Up(), shape.height + 3);
    if (!hit) return std::nullopt;
    return Vec3{spot.x, hit->point.y, spot.z};
  };
  for (float ring = step; ring <= reach + 1e-4f; ring += step) {
    // About one place per step round the ring, at least eight.
    const int places = std::max(8, static_cast<int>(std::ceil(2 * kPi * ring / step)));
    for (int i = 0; i < places; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(places);
      const Vec3 spot{wanted.x + ring * std::cos(a), wanted.y, wanted.z + ring * std::sin(a)};
      if (IsFreePlace(physics, ignore, spot, shape)) return spot;
      if (auto road = onRoad(spot); road && IsFreePlace(physics, ignore, *road, shape)) return *road;
    }
  }
  return std::nullopt;
}

}  // namespace engine
