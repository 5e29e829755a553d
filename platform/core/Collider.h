#pragma once
// Colliders and rigid bodies as the engine's contact rules see them. A physics backend moves
// bodies and reports overlaps through World::SetOverlap; the engine turns overlaps into trigger
// enter / stay / exit callbacks by its own rules.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

class Collider : public Component {
 public:
  static constexpr const char* kTypeName = "Collider";
  bool isTrigger = false;
  Vec3 center{};
  Vec3 size = Vec3::One();  // box extents

  static void Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center).Field("size", &Collider::size);
  }
};

class Rigidbody : public Component {
 public:
  static constexpr const char* kTypeName = "Rigidbody";
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1;
  Vec3 velocity{};

  static void Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("mass", &Rigidbody::mass)
        .Field("velocity", &Rigidbody::velocity);
  }
};

/// What a collision callback receives. Transient: do not keep a reference to it.
struct Collision {
  Ref<Collider> collider;      // the other collider
  Ref<GameObject> gameObject;  // the other collider's object
  Vec3 point{};
  Vec3 relativeVelocity{};
};

}  // namespace engine
