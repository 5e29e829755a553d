#pragma once
// Ray and sphere casts against the Bullet world: the world's physics query service while a
// PhysicsWorld is attached. Private to platform/physics.

#include "platform/core/PhysicsQueryService.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

/// Casts see solid colliders only (triggers are for contacts), on layer 0: every collider is on
/// it, so a mask without bit 0 sees nothing. A ray passes through the shape that holds its origin;
/// a sphere passes through every body and shape it overlaps where it starts (a camera's cast from
/// inside its target).
class BulletQuery final : public PhysicsQueryService {
 public:
  explicit BulletQuery(PhysicsWorld::Impl& physics) : physics_(physics) {}
  std::optional<CastHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                 uint32_t layerMask = kAllLayers) const override;
  std::optional<CastHit> CastSphere(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                    uint32_t layerMask = kAllLayers) const override;
  std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers) const override;

 private:
  std::optional<CastHit> Cast(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t mask) const;
  PhysicsWorld::Impl& physics_;
};

}  // namespace engine
