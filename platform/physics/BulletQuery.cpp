#include "platform/physics/BulletQuery.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/PhysicsInternals.h"

namespace engine {

namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Far enough for any level; Bullet's floats lose the surface past this.
constexpr float kLongestCast = 100000;

bool Solid(const btCollisionObject* o) {
  return o->hasContactResponse() && (o->getUserIndex() == kColliderObject || o->getUserIndex() == kBodyObject);
}

// The broadphase tree hands over every leaf the cast crosses, and a body's leaf has slack ahead
// of where it went; the proxy's own box says whether the shape test is worth making. `grow` is
// a sphere cast's radius.
bool CrossesBox(const btVector3& from, const btVector3& to, btScalar reach, const btBroadphaseProxy& proxy,
                btScalar grow) {
  const btVector3 g(grow, grow, grow);
  btVector3 normal;
  return btRayAabb(from, to, proxy.m_aabbMin - g, proxy.m_aabbMax + g, reach, normal);
}

// The objects whose shapes already overlap a sphere at the start of a cast.
struct StartOverlaps final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe;
  btVector3 lo, hi;  // the probe's box
  std::vector<const btCollisionObject*> found;
  explicit StartOverlaps(const btCollisionObject* p) : probe(p) {
    m_collisionFilterGroup = kQuery;
    m_collisionFilterMask = kAllGroups;
    p->getCollisionShape()->getAabb(p->getWorldTransform(), lo, hi);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ContactResultCallback::needsCollision(proxy) &&
           Solid(static_cast<const btCollisionObject*>(proxy->m_clientObject)) &&
           TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() <= 0) {
      // One side is the probe; the other is what it touches.
      const btCollisionObject* other =
          a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
      if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
    }
    return 0;
  }
};

bool Holds(const std::vector<const btCollisionObject*>& list, const btCollisionObject* o) {
  return std::find(list.begin(), list.end(), o) != list.end();
}

struct RayHit final : btCollisionWorld::ClosestRayResultCallback {
  const std::vector<const btCollisionObject*>& skip;
  int index = -1;
  RayHit(const btVector3& from, const btVector3& to, const std::vector<const btCollisionObject*>& s)
      : ClosestRayResultCallback(from, to), skip(s) {
    m_collisionFilterGroup = kQuery;
    m_collisionFilterMask = kAllGroups;
    // The default (sub-simplex) cast misses a surface from a centimetre or so away: a particle
    // falling onto the street would pass through it.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return ClosestRayResultCallback::needsCollision(proxy) && Solid(o) && !Holds(skip, o) &&
           CrossesBox(m_rayFromWorld, m_rayToWorld, m_closestHitFraction, *proxy, 0);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

struct SweepHit final : btCollisionWorld::ClosestConvexResultCallback {
  const std::vector<const btCollisionObject*>& skip;
  btScalar radius;
  int index = -1;
  SweepHit(const btVector3& from, const btVector3& to, btScalar r, const std::vector<const btCollisionObject*>& s)
      : ClosestConvexResultCallback(from, to), skip(s), radius(r) {
    m_collisionFilterGroup = kQuery;
    m_collisionFilterMask = kAllGroups;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return ClosestConvexResultCallback::needsCollision(proxy) && Solid(o) && !Holds(skip, o) &&
           CrossesBox(m_convexFromWorld, m_convexToWorld, m_closestHitFraction, *proxy, radius);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

}  // namespace

std::optional<CastHit> BulletQuery::CastRay(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) const {
  return Cast(origin, 0, direction, maxDistance, layerMask);
}

std::optional<CastHit> BulletQuery::CastSphere(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               uint32_t layerMask) const {
  if (!(radius >= 0) || !std::isfinite(radius)) return std::nullopt;
  return Cast(origin, radius, direction, maxDistance, layerMask);
}

std::optional<CastHit> BulletQuery::Cast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         uint32_t mask) const {
  const Vec3 dir = direction.Normalized();
  if ((mask & 1u) == 0 || dir == Vec3{} || !(maxDistance > 0)) return std::nullopt;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return std::nullopt;
  const float length = std::min(maxDistance, kLongestCast);
  btDiscreteDynamicsWorld& world = *physics_.dynamics;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);

  // A sphere passes what it starts in, as the caster is usually inside its own body. A ray needs
  // no probe: Bullet's rays do not hit a shape from inside, and a probe's own tolerance would
  // pass a surface a particle is about to cross.
  btSphereShape probeShape(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&probeShape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
  StartOverlaps start(&probe);
  if (radius > 0) world.contactTest(&probe, start);

  const btCollisionObject* object = nullptr;
  int index = -1;
  CastHit hit;
  if (radius <= 0) {
    RayHit ray(from, to, start.found);
    world.rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    object = ray.m_collisionObject;
    index = ray.index;
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = FromBt(ray.m_hitNormalWorld).Normalized();
    hit.distance = ray.m_closestHitFraction * length;
  } else {
    btSphereShape sphere(radius);
    SweepHit sweep(from, to, radius, start.found);
    world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), sweep);
    if (!sweep.hasHit()) return std::nullopt;
    object = sweep.m_hitCollisionObject;
    index = sweep.index;
    hit.point = FromBt(sweep.m_hitPointWorld);
    hit.normal = FromBt(sweep.m_hitNormalWorld).Normalized();
    hit.distance = sweep.m_closestHitFraction * length;
  }
  if (Vec3::Dot(hit.normal, dir) > 0) hit.normal = -hit.normal;  // facing the caster
  if (ColliderEntry* e = physics_.ColliderOf(object, index)) hit.collider = Ref<Collider>(e->collider);
  return hit;
}

std::vector<Ref<Collider>> BulletQuery::OverlapSphere(Vec3 center, float radius, uint32_t layerMask) const {
  std::vector<Ref<Collider>> found;
  if ((layerMask & 1u) == 0 || !(radius > 0) || !std::isfinite(radius)) return found;
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return found;
  btSphereShape shape(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  StartOverlaps overlaps(&probe);
  physics_.dynamics->contactTest(&probe, overlaps);
  for (const btCollisionObject* o : overlaps.found) {
    // A body of several parts answers with its first: enough to tell whose it is.
    ColliderEntry* e = physics_.ColliderOf(o, -1);
    if (!e) e = physics_.ColliderOf(o, 0);
    found.push_back(e ? Ref<Collider>(e->collider) : Ref<Collider>());
  }
  return found;
}

}  // namespace engine
