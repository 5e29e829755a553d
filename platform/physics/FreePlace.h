#pragma once
// Where a form may be put down without standing inside something: the nearest place round a
// wanted one whose upright capsule overlaps no solid shape but the form's own. Transformations
// and vehicle exits place a form where another stood, and a car against a wall has a robot's
// place half inside the building.

#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/PhysicsQueryService.h"

namespace engine {

/// The size of what is placed: an upright capsule from its feet (metres).
struct PlaceShape {
  float radius = 0.5f;
  float height = 1.8f;
};

/// Whether the capsule of `shape` with its feet at `feet` overlaps nothing solid but the colliders
/// of the `ignore` objects and their children (the form itself, the vehicle it leaves). The road
/// it stands on does not count.
bool IsFreePlace(const PhysicsQueryService& physics, const std::vector<const GameObject*>& ignore, Vec3 feet, PlaceShape shape);

/// `wanted` when it is free; else the free place nearest to it, looked for on rings `step` metres
/// apart out to `reach`, each ring at the wanted height and again on the road found under that
/// spot, so a form beside a kerb or a ramp is not refused. Nothing when every place within reach
/// is taken.
std::optional<Vec3> FindFreePlace(const PhysicsQueryService& physics, const std::vector<const GameObject*>& ignore, Vec3 wanted,
                                  PlaceShape shape, float reach = 12, float step = 0.5f);

}  // namespace engine
