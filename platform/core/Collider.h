#pragma once
// Colliders and rigid bodies as the engine's contact rules see them. A physics backend moves
// bodies and reports overlaps through World::SetOverlap; the engine turns overlaps into trigger
// enter / stay / exit callbacks by its own rules.

#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

enum class ColliderShape { Box, Sphere, Capsule };

template <>
struct EnumNames<ColliderShape> {
  static constexpr EnumName<ColliderShape> kNames[] = {
      {"Box", ColliderShape::Box}, {"Sphere", ColliderShape::Sphere}, {"Capsule", ColliderShape::Capsule}};
};

/// A collider without a rigid body on its object (or a parent) is static level geometry.
/// Disabling the component takes it out of contacts; destroying it takes it out at once.
class Collider : public Component {
 public:
  static constexpr const char* kTypeName = "Collider";
  ColliderShape shape = ColliderShape::Box;
  bool isTrigger = false;
  Vec3 center{};
  Vec3 size = Vec3::One();  // box: full extents, scaled by the object's scale
  float radius = 0.5f;      // sphere and capsule
  float height = 2;         // capsule, end to end along y
  /// How much it rubs; two colliders touching rub by the product of theirs (0.6 by default).
  float friction = 0.7746f;
  /// 0 stops dead on impact, 1 bounces back as fast; two touching bounce by the product.
  float bounciness = 0;

  static void Describe(TypeBuilder<Collider>& t) {
    t.Field("shape", &Collider::shape)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("size", &Collider::size)
        .Field("radius", &Collider::radius)
        .Field("height", &Collider::height)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
  }
};

/// How AddForce applies: Force and Acceleration over one physics step, Impulse and VelocityChange
/// at once; Force and Impulse divide by the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class CollisionDetection { Discrete, Continuous };

template <>
struct EnumNames<CollisionDetection> {
  static constexpr EnumName<CollisionDetection> kNames[] = {{"Discrete", CollisionDetection::Discrete},
                                                            {"Continuous", CollisionDetection::Continuous}};
};

/// A body the physics backend moves. Fields are the body's state as of the last physics step; a
/// behaviour that writes `velocity` or calls AddForce changes it from the next step on.
class Rigidbody : public Component {
 public:
  static constexpr const char* kTypeName = "Rigidbody";
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  Vec3 velocity{};
  Vec3 angularVelocity{};  // radians per second
  /// Pushed every physics step, as a force.
  Vec3 constantForce{};
  /// 1 keeps an axis free, 0 freezes it.
  Vec3 linearFactor = Vec3::One();
  Vec3 angularFactor = Vec3::One();
  CollisionDetection collisionDetection = CollisionDetection::Discrete;

  struct PendingForce {
    Vec3 force;
    ForceMode mode;
    enum Kind { kCentral, kAtPosition, kTorque } kind = kCentral;
    Vec3 position{};  // world point, for kAtPosition
  };

  /// Applied at the next physics step.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force) { pending_.push_back({force, mode}); }
  /// At a world point: pushes and turns (a wheel's suspension on a car's body).
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force) {
    pending_.push_back({force, mode, PendingForce::kAtPosition, position});
  }
  /// Turns about a world axis; the length is the strength (newton-metres in Force mode).
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force) {
    pending_.push_back({torque, mode, PendingForce::kTorque});
  }
  /// The backend takes the forces asked for since the last step.
  std::vector<PendingForce> TakePendingForces() { return std::exchange(pending_, {}); }

  static void Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Field("constantForce", &Rigidbody::constantForce)
        .Field("linearFactor", &Rigidbody::linearFactor)
        .Field("angularFactor", &Rigidbody::angularFactor)
        .Field("collisionDetection", &Rigidbody::collisionDetection);
  }

 private:
  std::vector<PendingForce> pending_;
};

/// What a collision callback receives. Transient: do not keep a reference to it.
struct Collision {
  Ref<Collider> collider;      // the other collider
  Ref<GameObject> gameObject;  // the other collider's object
  Vec3 point{};
  Vec3 relativeVelocity{};  // the other's velocity less this one's, as they met
};

}  // namespace engine
