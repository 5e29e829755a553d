// The Bullet side of the world: which collision object stands for which collider, how bodies
// are kept in step with their objects, and what each physics step reports back.

#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Collider.h"
#include "platform/core/World.h"
#include "platform/physics/BulletQuery.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/TriggerOverlap.h"

namespace engine {

namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// As a scene file writes it: -2, 0.5, 1e-07.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

Vec3 LossyScale(const GameObject& o) {
  Vec3 s = o.GetTransform().GetLocalScale();
  for (const GameObject* p = o.GetParent(); p; p = p->GetParent())
    s = Vec3::Scale(s, p->GetTransform().GetLocalScale());
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

btTransform WorldPose(const GameObject& o) {
  const Transform& t = o.GetTransform();
  return btTransform(ToBt(t.GetRotation()), ToBt(t.GetPosition()));
}

// Drag as scenes give it (the share of speed lost per second) as Bullet's damping over our step.
float Damping(float drag) {
  if (!(drag > 0)) return 0;
  float perStep = std::min(drag * static_cast<float>(World::kFixedDelta), 1.0f);
  return 1.0f - std::pow(1.0f - perStep, 1.0f / static_cast<float>(World::kFixedDelta));
}

// A contact deeper than this counts: triggers at touching, solid bodies within a hair, as
// Bullet keeps resting contacts just apart.
constexpr float kTriggerDepth = 0;
constexpr float kTouchDistance = 0.01f;

bool IsTrigger(const btCollisionObject& o) {
  return o.getUserIndex() == kColliderObject && static_cast<const ColliderEntry*>(o.getUserPointer())->key.isTrigger;
}

// A trigger needs to know only whether it meets the other side: no contact points, which
// Bullet would make (up to four for two boxes) and Report clear again, every step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  const auto& x = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& y = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // A pair Bullet took once stays Bullet's: its shapes do not change while the pair lasts.
  if (!pair.m_algorithm && (IsTrigger(x) || IsTrigger(y))) {
    if (!d.needsCollision(&x, &y)) return;
    if (static_cast<StepDispatcher&>(d).impl.MeetTrigger(x, y)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

}  // namespace

StepDispatcher::StepDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& owner)
    : btCollisionDispatcher(config), impl(owner) {
  setNearCallback(NearCallback);
}

// --- Shapes -------------------------------------------------------------------------------

ColliderEntry::Key PhysicsWorld::Impl::KeyOf(const Collider& c) {
  ColliderEntry::Key k;
  k.shape = c.shape;
  k.isTrigger = c.isTrigger;
  k.center = c.center;
  k.size = c.size;
  k.radius = c.radius;
  k.height = c.height;
  k.friction = c.friction;
  k.bounciness = c.bounciness;
  k.scale = LossyScale(c.GetGameObject());
  return k;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const Collider& c, const ColliderEntry::Key& k,
                                                                std::string& error) {
  const Vec3 s = k.scale;
  switch (k.shape) {
    case ColliderShape::Box: {
      Vec3 half = Vec3::Scale(k.size, s) * 0.5f;
      if (!Finite(half) || !(half.x > 0 && half.y > 0 && half.z > 0)) {
        error = "box size (" + Number(c.size.x) + ", " + Number(c.size.y) + ", " + Number(c.size.z) +
                ") at this scale has no volume";
        return nullptr;
      }
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet's margin rounds a box's corners; keep it below a tenth of the thinnest side.
      box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.2f));
      return box;
    }
    case ColliderShape::Sphere: {
      float r = k.radius * std::max({s.x, s.y, s.z});
      if (!std::isfinite(r) || !(r > 0)) {
        error = "sphere radius " + Number(c.radius) + " at this scale has no size";
        return nullptr;
      }
      return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Capsule: {
      float r = k.radius * std::max(s.x, s.z);
      float h = k.height * s.y;
      if (!std::isfinite(r) || !std::isfinite(h) || !(r > 0) || h < 0) {
        error =
            "capsule radius " + Number(c.radius) + " and height " + Number(c.height) + " at this scale have no size";
        return nullptr;
      }
      // `height` runs end to end; Bullet's is the straight part between the caps.
      return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
    }
  }
  error = "unknown collider shape";
  return nullptr;
}

// --- Entries entering and leaving ---------------------------------------------------------

PhysicsWorld::Impl::Impl(World& w) : world(w) {
  auto tree = std::make_unique<btDbvtBroadphase>();
  // A box that leaves its slack is boxed again and searched for pairs at once. With no slack
  // ahead, a body flying at a few metres a second did that every step; half its size ahead of
  // where it goes lets it fly a few steps first. Pairs only start the exact tests, so the
  // results are the same.
  tree->setVelocityPrediction(1);
  broadphase = std::move(tree);
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<StepDispatcher>(config.get(), *this);
  boxSphere.m_swapped = true;
  dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<StepWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  dynamics->setGravity(ToBt(gravity));
  emptyShape = std::make_unique<btEmptyShape>();
}

PhysicsWorld::Impl::~Impl() {
  // Bullet objects leave the world before their shapes go.
  for (auto& [c, e] : colliders) {
    if (e->object && e->inWorld) dynamics->removeCollisionObject(e->object.get());
  }
  for (auto& [r, b] : bodies) {
    if (b->inWorld) dynamics->removeRigidBody(b->body.get());
  }
}

void PhysicsWorld::Impl::Fault(const Component& c, const std::string& what) { world.ReportFault(&c, "physics", what); }

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
  // Bullet wakes nothing when what a sleeping body rests on goes or moves: it would hang in the
  // air. Everything whose box meets this one's (a hair grown) wakes up.
  // The tree holds boxes with slack ahead of where bodies went; the proxy's own box says.
  struct Wake final : btBroadphaseAabbCallback {
    btVector3 lo, hi;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (other->getUserIndex() == kBodyObject && !other->isStaticOrKinematicObject() &&
          TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax))
        other->activate(true);
      return true;
    }
  } wake;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), wake.lo, wake.hi);
  const btVector3 grow(0.05f, 0.05f, 0.05f);
  wake.lo -= grow;
  wake.hi += grow;
  dynamics->getBroadphase()->aabbTest(wake.lo, wake.hi, wake);
}

BodyEntry* PhysicsWorld::Impl::HomeOf(const Collider& c) {
  for (const GameObject* o = &c.GetGameObject(); o; o = o->GetParent()) {
    for (const auto& comp : o->Components()) {
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
        auto it = bodies.find(rb);
        if (it != bodies.end()) return it->second.get();
      }
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &c;
  entry->serial = nextSerial++;
  ColliderEntry& e = *entry;
  colliders.emplace(&c, std::move(entry));
  e.order = colliderOrder.size();
  colliderOrder.push_back(&e);
  links[&c.GetGameObject()].colliders.push_back(&e);
  Attach(e, HomeOf(c));
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  auto it = colliders.find(&c);
  if (it == colliders.end()) return;
  ColliderEntry& e = *it->second;
  Detach(e);
  auto link = links.find(&c.GetGameObject());
  if (link != links.end()) {
    std::erase(link->second.colliders, &e);
    if (link->second.Empty()) links.erase(link);
  }
  Unlist(colliderOrder, e);
  colliders.erase(it);
}

void PhysicsWorld::Impl::Attach(ColliderEntry& e, BodyEntry* home) {
  const Collider& c = *e.collider;
  e.key = KeyOf(c);
  e.body = nullptr;  // a bad shape rides on nothing, so no body going can leave it pointing there
  std::string error;
  e.shape = MakeShape(c, e.key, error);
  if (!e.shape) {
    Fault(c, error + "; the collider is left out of physics");
    return;
  }
  e.body = home;
  if (home && !c.isTrigger) {
    home->solids.push_back(&e);
    RebuildBody(*home);
    return;
  }
  e.object = std::make_unique<btCollisionObject>();
  e.object->setUserIndex(kColliderObject);
  e.object->setUserPointer(&e);
  e.object->setCollisionShape(e.shape.get());
  e.object->setFriction(c.friction);
  e.object->setRestitution(c.bounciness);
  PlaceObject(e);
  int group = kStatic, mask = kDynamic | kBodyTrigger | kQuery;
  if (c.isTrigger) {
    e.object->setCollisionFlags(e.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A trigger is always awake, so a body asleep inside it keeps staying.
    e.object->setActivationState(DISABLE_DEACTIVATION);
    group = home ? kBodyTrigger : kStaticTrigger;
    mask = home ? kAllGroups : (kDynamic | kKinematic | kBodyTrigger | kQuery);
    if (home) home->triggers.push_back(&e);
  } else {
    e.object->setActivationState(ISLAND_SLEEPING);
  }
  dynamics->addCollisionObject(e.object.get(), group, mask);
  e.inWorld = true;
}

void PhysicsWorld::Impl::Detach(ColliderEntry& e) {
  DropPairsOf(e);
  if (e.object) {
    if (e.inWorld && e.object->hasContactResponse()) WakeAround(*e.object);
    if (e.inWorld) dynamics->removeCollisionObject(e.object.get());
    e.object.reset();
  }
  e.inWorld = false;
  if (BodyEntry* b = e.body) {
    std::erase(b->triggers, &e);
    if (std::erase(b->solids, &e) > 0) {
      e.body = nullptr;
      RebuildBody(*b);
    }
  }
  e.body = nullptr;
  e.shape.reset();
}

void PhysicsWorld::Impl::PlaceObject(ColliderEntry& e) {
  const GameObject& o = e.collider->GetGameObject();
  btTransform pose = WorldPose(o);
  // The centre is in the object's own (scaled) space.
  pose.setOrigin(ToBt(o.GetTransform().TransformPoint(e.collider->center)));
  // Static geometry moved by the game wakes what it leaves and what it comes to.
  const bool wake = e.inWorld && !e.body && e.object->hasContactResponse();
  if (wake) WakeAround(*e.object);
  e.object->setWorldTransform(pose);
  if (e.inWorld) dynamics->updateSingleAabb(e.object.get());
  if (wake) WakeAround(*e.object);
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  auto entry = std::make_unique<BodyEntry>();
  BodyEntry& b = *entry;
  b.rb = &rb;
  b.serial = nextSerial++;
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, emptyShape.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(kBodyObject);
  b.body->setUserPointer(&b);
  // Bodies here spin as game bodies do, without the gyroscopic term (and its cost).
  b.body->setFlags(b.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  b.body->setWorldTransform(WorldPose(rb.GetGameObject()));
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  b.body->setLinearVelocity(ToBt(rb.velocity));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity));
  b.lastVelocity = rb.velocity;
  b.lastAngularVelocity = rb.angularVelocity;
  bodies.emplace(&rb, std::move(entry));
  b.order = bodyOrder.size();
  bodyOrder.push_back(&b);
  links[&rb.GetGameObject()].body = &b;
  // Colliders already on the object or under it now move with this body.
  std::vector<ColliderEntry*> moving;
  CollectColliders(rb.GetGameObject(), moving);
  for (ColliderEntry* e : moving) {
    if (HomeOf(*e->collider) == &b && e->body != &b) {
      Detach(*e);
      Attach(*e, &b);
    }
  }
  RebuildBody(b);
}

void PhysicsWorld::Impl::CollectColliders(const GameObject& o, std::vector<ColliderEntry*>& out) {
  auto link = links.find(&o);
  if (link != links.end()) out.insert(out.end(), link->second.colliders.begin(), link->second.colliders.end());
  for (const auto& child : o.Children()) CollectColliders(*child, out);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
  auto it = bodies.find(&rb);
  if (it == bodies.end()) return;
  BodyEntry& b = *it->second;
  if (b.inWorld) {
    WakeAround(*b.body);
    dynamics->removeRigidBody(b.body.get());
  }
  b.inWorld = false;
  std::vector<ColliderEntry*> riders = b.solids;
  riders.insert(riders.end(), b.triggers.begin(), b.triggers.end());
  for (ColliderEntry* e : riders) {
    DropPairsOf(*e);
    if (e->object) {
      if (e->inWorld) dynamics->removeCollisionObject(e->object.get());
      e->object.reset();
      e->inWorld = false;
    }
    e->body = nullptr;
  }
  b.solids.clear();
  b.triggers.clear();
  Unlist(bodyOrder, b);
  auto link = links.find(&rb.GetGameObject());
  if (link != links.end()) {
    link->second.body = nullptr;
    if (link->second.Empty()) links.erase(link);
  }
  auto keep = std::move(it->second);
  bodies.erase(it);
  // What rode on it falls to a body further up, or stands as static geometry.
  for (ColliderEntry* e : riders) Attach(*e, HomeOf(*e->collider));
}

BodyEntry::Settings PhysicsWorld::Impl::SettingsOf(const Rigidbody& rb) {
  return {rb.isKinematic, rb.useGravity,   rb.mass,          rb.drag,
          rb.angularDrag, rb.linearFactor, rb.angularFactor, rb.collisionDetection};
}

void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
  const Rigidbody& rb = *b.rb;
  if (b.inWorld) {
    WakeAround(*b.body);
    dynamics->removeRigidBody(b.body.get());
  }
  b.inWorld = false;
  b.settings = SettingsOf(rb);
  b.body->setCollisionShape(emptyShape.get());  // the old shape may be on its way out
  if (!std::isfinite(rb.mass) || !(rb.mass > 0)) {
    Fault(rb, "mass is " + Number(rb.mass) + ": a body needs a mass above 0; it is left out of physics");
    return;
  }

  // One collider on the body's own object, at its centre, is the body's shape itself; more, or
  // offset ones, make a compound whose children follow the colliders' places on the body.
  btCollisionShape* shape = emptyShape.get();
  b.compound.reset();
  const GameObject& owner = rb.GetGameObject();
  if (b.solids.size() == 1 && &b.solids[0]->collider->GetGameObject() == &owner &&
      b.solids[0]->collider->center == Vec3{}) {
    shape = b.solids[0]->shape.get();
  } else if (!b.solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    btTransform inverse = WorldPose(owner).inverse();
    for (ColliderEntry* e : b.solids) {
      const GameObject& o = e->collider->GetGameObject();
      btTransform pose = WorldPose(o);
      pose.setOrigin(ToBt(o.GetTransform().TransformPoint(e->collider->center)));
      e->local = inverse * pose;
      b.compound->addChildShape(e->local, e->shape.get());
    }
    shape = b.compound.get();
  }
  b.body->setCollisionShape(shape);
  // Bullet rubs and bounces per body, not per part: the first part speaks for the body.
  if (!b.solids.empty()) {
    b.body->setFriction(b.solids[0]->collider->friction);
    b.body->setRestitution(b.solids[0]->collider->bounciness);
  }

  int flags = b.body->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (b.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  int group = kDynamic, mask = kAllGroups;
  if (rb.isKinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setMassProps(0, btVector3(0, 0, 0));
    // Added the default way a kinematic body would sit in the static group, unseen by triggers.
    group = kKinematic;
    mask = kDynamic | kStaticTrigger | kBodyTrigger | kQuery;
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    if (shape == emptyShape.get()) {
      inertia = btVector3(1, 1, 1) * (0.1f * rb.mass);
    } else {
      shape->calculateLocalInertia(rb.mass, inertia);
    }
    b.body->setMassProps(rb.mass, inertia);
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->setDeactivationTime(0);
  }
  b.body->setCollisionFlags(flags);
  b.body->setLinearFactor(ToBt(rb.linearFactor));
  b.body->setAngularFactor(ToBt(rb.angularFactor));
  b.body->setDamping(Damping(rb.drag), Damping(rb.angularDrag));
  b.body->updateInertiaTensor();
  if (rb.collisionDetection == CollisionDetection::Continuous && shape != emptyShape.get()) {
    // Sweep when a step moves it more than a fraction of its own size.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    float smallest = std::max(std::min({extent.x(), extent.y(), extent.z()}), 0.001f);
    b.body->setCcdMotionThreshold(smallest * 0.25f);
    b.body->setCcdSweptSphereRadius(smallest * 0.4f);
  } else {
    b.body->setCcdMotionThreshold(0);
    b.body->setCcdSweptSphereRadius(0);
  }
  if (rb.isKinematic || !rb.useGravity)
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  else
    b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  dynamics->addRigidBody(b.body.get(), group, mask);
  // addRigidBody sets the world's gravity on bodies that take it; the others float.
  if (rb.isKinematic || !rb.useGravity) b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

void PhysicsWorld::Impl::DropPairsOf(ColliderEntry& e) {
  auto involves = [&e](const Pair& p) { return p.a == &e || p.b == &e; };
  for (const Pair& p : pairs) {
    // Switched off inside a trigger: the engine sends no exit, and this pair is no longer ours.
    if (involves(p) && p.trigger) world.SetOverlap(*p.a->collider, *p.b->collider, false);
  }
  std::erase_if(pairs, involves);
}

// --- The step -----------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncMoved() {
  moved.clear();
  world.Changes().Collect(changes, moved);
  for (GameObject* o : moved) {
    auto link = links.find(o);
    if (link == links.end()) continue;
    if (BodyEntry* b = link->second.body) {
      b->body->setWorldTransform(WorldPose(*o));
      // A kinematic body keeps its last place as the interpolation one: Bullet takes its
      // velocity from the move, so what it pushes is pushed along, not just out.
      if (!b->rb->isKinematic) b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
      if (b->inWorld) {
        b->body->activate(true);
        dynamics->updateSingleAabb(b->body.get());
      }
    }
    std::vector<ColliderEntry*> list = link->second.colliders;
    for (ColliderEntry* e : list) {
      // Re-parented under a body (or out from under one), or rescaled: built again.
      if (!(KeyOf(*e->collider) == e->key) || (e->shape && HomeOf(*e->collider) != e->body)) {
        Rebuild(*e);
      } else if (e->object) {
        PlaceObject(*e);
      } else if (e->body && e->body->compound && &e->body->rb->GetGameObject() != o && PartMoved(*e)) {
        RebuildBody(*e->body);
      }
    }
  }
}

bool PhysicsWorld::Impl::PartMoved(const ColliderEntry& e) {
  // A body's object moving lists its parts too; only a part moved on the body matters.
  const GameObject& o = e.collider->GetGameObject();
  btTransform pose = WorldPose(o);
  pose.setOrigin(ToBt(o.GetTransform().TransformPoint(e.collider->center)));
  btTransform local = WorldPose(e.body->rb->GetGameObject()).inverse() * pose;
  return (local.getOrigin() - e.local.getOrigin()).length2() > 1e-10f ||
         local.getRotation().angleShortestPath(e.local.getRotation()) > 1e-5f;
}

void PhysicsWorld::Impl::Rebuild(ColliderEntry& e) {
  BodyEntry* home = HomeOf(*e.collider);
  Detach(e);
  Attach(e, home);
}

void PhysicsWorld::Impl::SyncSettings() {
  // Fields a behaviour may have written since the last step: shapes first, then bodies.
  changed.clear();
  for (ColliderEntry* e : colliderOrder) {
    const Collider& col = *e->collider;
    const ColliderEntry::Key& k = e->key;
    if (k.shape != col.shape || k.isTrigger != col.isTrigger || !(k.center == col.center) || !(k.size == col.size) ||
        k.radius != col.radius || k.height != col.height || k.friction != col.friction ||
        k.bounciness != col.bounciness) {
      changed.push_back(e);
    }
  }
  for (ColliderEntry* e : changed) Rebuild(*e);

  for (BodyEntry* b : bodyOrder) {
    Rigidbody& rb = *b->rb;
    if (!(SettingsOf(rb) == b->settings)) RebuildBody(*b);
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
    if (!(rb.velocity == b->lastVelocity)) {
      body.setLinearVelocity(ToBt(rb.velocity));
      body.activate(true);
    }
    if (!(rb.angularVelocity == b->lastAngularVelocity)) {
      body.setAngularVelocity(ToBt(rb.angularVelocity));
      body.activate(true);
    }
    std::vector<Rigidbody::PendingForce> forces = rb.TakePendingForces();
    if (rb.isKinematic) continue;
    const float mass = rb.mass;
    for (const Rigidbody::PendingForce& f : forces) {
      if (!Finite(f.force) || !Finite(f.position)) continue;
      ApplyForce(body, mass, f);
    }
    if (!(rb.constantForce == Vec3{}) && Finite(rb.constantForce)) body.applyCentralForce(ToBt(rb.constantForce));
    if (!forces.empty() || !(rb.constantForce == Vec3{})) body.activate(true);
  }

  // Triggers riding on bodies follow them to where the last step left them.
  for (BodyEntry* b : bodyOrder) {
    for (ColliderEntry* e : b->triggers) {
      if (e->object) PlaceObject(*e);
    }
  }
}

void PhysicsWorld::Impl::ApplyForce(btRigidBody& body, float mass, const Rigidbody::PendingForce& f) {
  const btVector3 v = ToBt(f.force);
  // Force and Acceleration act over the step; Impulse and VelocityChange at once. The mass-free
  // modes scale by the mass (for turning: change the spin directly, whatever the inertia).
  if (f.kind == Rigidbody::PendingForce::kTorque) {
    const float dt = static_cast<float>(World::kFixedDelta);
    switch (f.mode) {
      case ForceMode::Force: body.applyTorque(v); break;
      case ForceMode::Impulse: body.applyTorqueImpulse(v); break;
      case ForceMode::Acceleration:
        body.setAngularVelocity(body.getAngularVelocity() + v * dt * body.getAngularFactor());
        break;
      case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + v * body.getAngularFactor());
        break;
    }
    return;
  }
  const btVector3 at = f.kind == Rigidbody::PendingForce::kAtPosition
                           ? ToBt(f.position) - body.getCenterOfMassPosition()
                           : btVector3(0, 0, 0);
  switch (f.mode) {
    case ForceMode::Force: body.applyForce(v, at); break;
    case ForceMode::Acceleration: body.applyForce(v * mass, at); break;
    case ForceMode::Impulse: body.applyImpulse(v, at); break;
    case ForceMode::VelocityChange: body.applyImpulse(v * mass, at); break;
  }
}

void PhysicsWorld::Impl::Step(float dt) {
  SyncSettings();
  SyncMoved();
  for (BodyEntry* b : bodyOrder) b->before = b->inWorld ? FromBt(b->body->getLinearVelocity()) : Vec3{};

  triggerTouches.clear();
  dynamics->stepSimulation(dt, 0);
  // Casts after the step, and the particles' below, must see where bodies are now.
  dynamics->UpdateBodyAabbs();

  WriteBack();
  Report();
  for (ParticleSystem* p : particleOrder) {
    if (p->isPlaying || !p->GetParticles().empty()) {
      world.Guard(*p, "ParticleStep", [&] { p->Simulate(dt, gravity, *query); });
    }
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (BodyEntry* b : bodyOrder) {
    if (!b->inWorld || b->rb->isKinematic) continue;
    const btRigidBody& body = *b->body;
    Rigidbody& rb = *b->rb;
    rb.velocity = b->lastVelocity = FromBt(body.getLinearVelocity());
    rb.angularVelocity = b->lastAngularVelocity = FromBt(body.getAngularVelocity());
    if (!body.isActive()) continue;
    const btTransform& pose = body.getWorldTransform();
    rb.GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  }
  // What we just wrote is no news to us.
  moved.clear();
  world.Changes().Collect(changes, moved);
}

ColliderEntry* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int index) {
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderEntry*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<BodyEntry*>(o->getUserPointer());
  if (b->solids.empty()) return nullptr;
  if (b->compound) {
    if (index < 0 || index >= static_cast<int>(b->solids.size())) return nullptr;
    return b->solids[static_cast<std::size_t>(index)];
  }
  return b->solids[0];
}

bool PhysicsWorld::Impl::MeetTrigger(const btCollisionObject& x, const btCollisionObject& y) {
  // A body of several parts meets a trigger part by part, as its contacts would say.
  auto partsOf = [this](const btCollisionObject& o, std::vector<TriggerPart>& out) {
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        out.push_back(
            {compound->getChildShape(i), o.getWorldTransform() * compound->getChildTransform(i), ColliderOf(&o, i)});
      }
    } else if (ColliderEntry* e = ColliderOf(&o, -1)) {
      out.push_back({shape, o.getWorldTransform(), e});
    }
  };
  partsX.clear();
  partsY.clear();
  partsOf(x, partsX);
  partsOf(y, partsY);
  const std::size_t before = triggerTouches.size();
  for (const TriggerPart& p : partsX) {
    for (const TriggerPart& q : partsY) {
      const Overlap meet = ShapesOverlap(*p.shape, p.pose, *q.shape, q.pose);
      if (meet == Overlap::Unknown) {
        triggerTouches.resize(before);
        return false;
      }
      if (meet == Overlap::Yes) triggerTouches.emplace_back(p.entry, q.entry);
    }
  }
  return true;
}

void PhysicsWorld::Impl::Report() {
  current.clear();
  auto touch = [this](ColliderEntry* a, ColliderEntry* b, bool trigger, Vec3 point) {
    if (!a || !b || a == b || (a->body && a->body == b->body)) return;
    if (a->serial > b->serial) std::swap(a, b);
    current.push_back({a, b, trigger, point, a->serial, b->serial});
  };
  for (const auto& [a, b] : triggerTouches) touch(a, b, true, Vec3{});
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    int deepest = 0;
    for (int k = 1; k < points; ++k) {
      if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
    }
    const btManifoldPoint pt = m->getContactPoint(deepest);  // a copy: the manifold may be cleared below
    ColliderEntry* a = ColliderOf(m->getBody0(), pt.m_index0);
    ColliderEntry* b = ColliderOf(m->getBody1(), pt.m_index1);
    if (!a || !b || a == b || (a->body && a->body == b->body)) continue;
    const bool trigger = a->collider->isTrigger || b->collider->isTrigger;
    const float distance = pt.getDistance();
    // Bullet keeps a manifold's points while they stay in contact, and a point deep inside a
    // trigger stays so however far the shape moves on: only this step's points may speak.
    if (trigger) m->clearManifold();
    if (distance > (trigger ? kTriggerDepth : kTouchDistance)) continue;
    touch(a, b, trigger, (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f);
  }
  auto order = [](const Pair& x, const Pair& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  };
  auto same = [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; };
  std::sort(current.begin(), current.end(), order);
  current.erase(std::unique(current.begin(), current.end(), same), current.end());

  // Diff with the last step's pairs, both sorted: only our own pairs, so overlaps that a test or
  // script set by hand stay as they were set.
  std::size_t i = 0, j = 0;
  while (i < current.size() || j < pairs.size()) {
    if (j == pairs.size() || (i < current.size() && order(current[i], pairs[j]))) {
      const Pair& p = current[i++];
      if (p.trigger) {
        world.SetOverlap(*p.a->collider, *p.b->collider, true);
      } else {
        Vec3 va = p.a->body ? p.a->body->before : Vec3{};
        Vec3 vb = p.b->body ? p.b->body->before : Vec3{};
        world.QueueCollision(*p.a->collider, *p.b->collider, p.point, vb - va);
      }
    } else if (i == current.size() || order(pairs[j], current[i])) {
      const Pair& p = pairs[j++];
      if (p.trigger) world.SetOverlap(*p.a->collider, *p.b->collider, false);
    } else {
      ++i;
      ++j;
    }
  }
  std::swap(pairs, current);
}

// --- The public face ----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
  Impl& im = *impl_;
  im.changes = world.Changes().AddReader();
  im.query = &world.GetServices().SetPhysics(std::make_unique<BulletQuery>(im));
  world.SetPhysicsStep([&im](float dt) { im.Step(dt); });
  // Bodies first, so colliders already in the world find theirs as they are announced.
  im.hooks.push_back(world.AddComponentHooks<Rigidbody>(
      {nullptr, [&im](Component& c) { im.AddBody(static_cast<Rigidbody&>(c)); },
       [&im](Component& c) { im.RemoveBody(static_cast<Rigidbody&>(c)); }, nullptr}));
  im.hooks.push_back(world.AddComponentHooks<Collider>(
      {nullptr, [&im](Component& c) { im.AddCollider(static_cast<Collider&>(c)); },
       [&im](Component& c) { im.RemoveCollider(static_cast<Collider&>(c)); }, nullptr}));
  im.hooks.push_back(world.AddComponentHooks<ParticleSystem>(
      {nullptr, [&im](Component& c) { im.particleOrder.push_back(static_cast<ParticleSystem*>(&c)); },
       [&im](Component& c) { std::erase(im.particleOrder, static_cast<ParticleSystem*>(&c)); }, nullptr}));
}

PhysicsWorld::~PhysicsWorld() {
  World& world = impl_->world;
  for (HookId id : impl_->hooks) world.RemoveComponentHooks(id);
  world.SetPhysicsStep(nullptr);
  world.GetServices().SetPhysics(std::make_unique<HeadlessPhysicsQuery>());
  world.Changes().RemoveReader(impl_->changes);
}

Vec3 PhysicsWorld::GetGravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
  impl_->gravity = gravity;
  impl_->dynamics->setGravity(ToBt(gravity));
  for (BodyEntry* b : impl_->bodyOrder) {
    if (b->inWorld && !b->rb->isKinematic && b->rb->useGravity) {
      b->body->setGravity(ToBt(gravity));
      b->body->activate(true);
    }
  }
}

std::size_t PhysicsWorld::GetBodyCount() const {
  std::size_t n = 0;
  for (BodyEntry* b : impl_->bodyOrder) n += b->inWorld ? 1 : 0;
  return n;
}

std::size_t PhysicsWorld::GetColliderCount() const {
  std::size_t n = 0;
  for (auto& [c, e] : impl_->colliders)
    n += (e->inWorld || (e->shape && e->body && e->body->inWorld && !e->object)) ? 1 : 0;
  return n;
}

}  // namespace engine
