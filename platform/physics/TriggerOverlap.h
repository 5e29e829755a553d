#pragma once
// Whether two shapes meet, for triggers: a trigger needs no contact points, only a yes or a no,
// and that for the shapes as the scene gives them (boxes with sharp corners). Private to
// platform/physics.

#include <btBulletDynamicsCommon.h>

namespace engine {

enum class Overlap { No, Yes, Unknown };

/// Boxes, spheres and capsules along y, touching counts; Unknown for any other shape (a compound
/// is split by the caller, part by part).
Overlap ShapesOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                      const btTransform& poseB);

}  // namespace engine
