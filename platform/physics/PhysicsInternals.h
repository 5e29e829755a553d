#pragma once
// What PhysicsWorld keeps on the Bullet side. Private to platform/physics.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Collider.h"
#include "platform/core/ComponentHooks.h"
#include "platform/core/TransformChanges.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class ParticleSystem;
class PhysicsQueryService;
struct BodyEntry;

// Collision groups. Static geometry meets only what moves; kinematic bodies meet neither static
// geometry nor each other; triggers on bodies meet everything; casts see what they ask for.
enum : int {
  kStatic = 1 << 0,
  kStaticTrigger = 1 << 1,
  kDynamic = 1 << 2,
  kKinematic = 1 << 3,
  kBodyTrigger = 1 << 4,
  kQuery = 1 << 5,
  kAllGroups = (1 << 6) - 1,
};

// What a collision object's user pointer holds.
enum : int { kColliderObject = 1, kBodyObject = 2 };

// Bullet boxes every awake object again at the start of each step. Ours does it for bodies only,
// right after the step (so casts see bodies where they are) and not twice: static geometry and
// triggers are placed, and boxed, when they move.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void UpdateBodyAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
    }
    fresh_ = true;
  }
  void updateAabbs() override {
    if (!fresh_) UpdateBodyAabbs();
    fresh_ = false;
  }

 protected:
  // Bullet guesses each body's place after the step here, for boxes that take in the move and
  // for smoothing between steps. Ours are boxed after the step instead and nothing smooths:
  // past the first step only the damping is needed.
  void predictUnconstraintMotion(btScalar timeStep) override {
    if (!fresh_) return btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject()) m_nonStaticRigidBodies[i]->applyDamping(timeStep);
    }
  }
  // Bullet looks ahead along every body's step for sweeps; only bodies that sweep need it.
  void createPredictiveContacts(btScalar timeStep) override {
    releasePredictiveContacts();
    sweeping_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) sweeping_.push_back(m_nonStaticRigidBodies[i]);
    }
    if (sweeping_.size() > 0) createPredictiveContactsInternal(&sweeping_[0], sweeping_.size(), timeStep);
  }

 private:
  bool fresh_ = false;
  btAlignedObjectArray<btRigidBody*> sweeping_;
};

// Bullet's dispatcher, knowing whose pairs it meets.
class StepDispatcher final : public btCollisionDispatcher {
 public:
  StepDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& owner);
  PhysicsWorld::Impl& impl;
};

struct ColliderEntry {
  Collider* collider = nullptr;
  uint64_t serial = 0;    // creation order: pairs and events are ordered by it, run after run
  std::size_t order = 0;  // its place in colliderOrder
  // The body it moves with, or none (static geometry, or a static trigger).
  BodyEntry* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;  // empty while the data is bad
  // Its own collision object: static geometry and triggers. A solid part of a body has none.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  btTransform local = btTransform::getIdentity();  // a part's place on its body's compound

  // The data the shape was built from; a change rebuilds it.
  struct Key {
    ColliderShape shape = ColliderShape::Box;
    bool isTrigger = false;
    Vec3 center, size, scale;
    float radius = 0, height = 0, friction = 0, bounciness = 0;
    bool operator==(const Key&) const = default;
  } key;
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  uint64_t serial = 0;
  std::size_t order = 0;  // its place in bodyOrder
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // only with several parts, or offset ones
  std::vector<ColliderEntry*> solids;         // in the compound's child order
  std::vector<ColliderEntry*> triggers;
  bool inWorld = false;
  // The velocities last written to the component: a difference is a behaviour's write.
  Vec3 lastVelocity, lastAngularVelocity;
  Vec3 before;  // linear velocity as the step began, for collision reports

  struct Settings {
    bool isKinematic = false, useGravity = true;
    float mass = 1, drag = 0, angularDrag = 0;
    Vec3 linearFactor, angularFactor;
    CollisionDetection collisionDetection = CollisionDetection::Discrete;
    bool operator==(const Settings&) const = default;
  } settings;
};

struct PhysicsWorld::Impl {
  explicit Impl(World& w);
  ~Impl();

  // Hooks.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);

  // The step, in order: settings and forces, moved objects, Bullet, write-back, contacts,
  // particles.
  void Step(float dt);
  void SyncSettings();
  void SyncMoved();
  void WriteBack();
  static void ApplyForce(btRigidBody& body, float mass, const Rigidbody::PendingForce& f);
  void Report();
  /// Settles a pair with a trigger by an exact test of its shapes, noting what touches in
  /// `triggerTouches`; false when a shape is beyond it and Bullet's contacts must tell.
  bool MeetTrigger(const btCollisionObject& x, const btCollisionObject& y);

  BodyEntry* HomeOf(const Collider& c);
  void Attach(ColliderEntry& e, BodyEntry* home);
  void Detach(ColliderEntry& e);
  void Rebuild(ColliderEntry& e);
  void RebuildBody(BodyEntry& b);
  void PlaceObject(ColliderEntry& e);
  bool PartMoved(const ColliderEntry& e);
  void DropPairsOf(ColliderEntry& e);
  void CollectColliders(const GameObject& o, std::vector<ColliderEntry*>& out);
  void Fault(const Component& c, const std::string& what);
  void WakeAround(const btCollisionObject& o);
  /// The collider a contact or hit on `o` means; `index` is the compound child for bodies.
  ColliderEntry* ColliderOf(const btCollisionObject* o, int index);

  static ColliderEntry::Key KeyOf(const Collider& c);
  static BodyEntry::Settings SettingsOf(const Rigidbody& rb);
  static std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const ColliderEntry::Key& k,
                                                     std::string& error);

  World& world;
  Vec3 gravity{0, -9.81f, 0};
  std::unique_ptr<btBroadphaseInterface> broadphase;
  // Bullet's default meets a sphere and a box with its general convex test, which, once the
  // centre is inside the box, walks a polytope to its depth. The sphere-box test gives the same
  // answer for the same rounded box from the nearest face, at a fraction of the cost.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<StepDispatcher> dispatcher;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<StepWorld> dynamics;
  std::unique_ptr<btEmptyShape> emptyShape;  // the shape of a body with no solid part

  std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders;
  std::unordered_map<const Rigidbody*, std::unique_ptr<BodyEntry>> bodies;
  // For every per-step walk. A removal moves the last one into the gap (a scene unload would
  // be quadratic otherwise); the order stays the same run after run.
  std::vector<BodyEntry*> bodyOrder;
  std::vector<ColliderEntry*> colliderOrder;
  template <class E>
  static void Unlist(std::vector<E*>& list, E& e) {
    list[e.order] = list.back();
    list[e.order]->order = e.order;
    list.pop_back();
  }
  std::vector<ParticleSystem*> particleOrder;
  struct Links {
    BodyEntry* body = nullptr;
    std::vector<ColliderEntry*> colliders;
    bool Empty() const { return !body && colliders.empty(); }
  };
  std::unordered_map<const GameObject*, Links> links;  // what stands for each object
  uint64_t nextSerial = 1;

  struct Pair {
    ColliderEntry* a;  // the lower serial
    ColliderEntry* b;
    bool trigger;
    Vec3 point;
    uint64_t first, second;  // a's and b's serials, to sort by without a trip to either entry
  };
  std::vector<Pair> pairs;    // touching after the last step, sorted by serials
  std::vector<Pair> current;  // this step's, being built
  std::vector<std::pair<ColliderEntry*, ColliderEntry*>> triggerTouches;  // found by MeetTrigger
  struct TriggerPart {
    const btCollisionShape* shape;
    btTransform pose;
    ColliderEntry* entry;
  };
  std::vector<TriggerPart> partsX, partsY;  // kept to spare MeetTrigger its allocations

  TransformChanges::Reader changes = 0;
  std::vector<GameObject*> moved;
  std::vector<ColliderEntry*> changed;
  std::vector<HookId> hooks;
  const PhysicsQueryService* query = nullptr;
};

}  // namespace engine
