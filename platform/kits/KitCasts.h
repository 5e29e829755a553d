#pragma once
// Casts made by a moving object on its own behalf: its own colliders (and its children's) are
// looked through, so a wheel, a foot or a camera never finds the body it belongs to.

#include <optional>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/PhysicsQueryService.h"

namespace engine {

/// The nearest hit along `direction` within `maxDistance` that is not a collider of `self` or of
/// an object under it. `radius` 0 is a ray, more a swept sphere.
std::optional<CastHit> CastPast(const GameObject& self, Vec3 origin, Vec3 direction, float maxDistance,
                                float radius = 0);

/// The Rigidbody a kit moves, on its own object; a scene-data fault naming what is missing.
Rigidbody& BodyToMove(const GameObject& self);

/// Moves `current` toward `target` by at most `maxStep`.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep);
float MoveTowards(float current, float target, float maxStep);

/// Degrees from `from` to `to` about y, in -180..180.
float DeltaAngle(float from, float to);

/// The yaw, in degrees, whose forward points along `direction` seen from above.
float YawOf(Vec3 direction);

}  // namespace engine
