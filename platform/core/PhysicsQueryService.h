#pragma once
// Ray and sphere casts against the physics world. The physics step itself stays
// World::SetPhysicsStep; this is only what a behaviour asks of the shapes already there.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

/// Layers 0..31; a mask selects layers by bit.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// The nearest hit of a cast. `collider` is empty when the shape hit has no collider (a
/// headless test shape). Values, safe to keep.
struct CastHit {
  Vec3 point{};        // where the ray, or the swept sphere, touches the surface
  Vec3 normal{};       // unit, facing the caster
  float distance = 0;  // metres the ray, or the sphere's centre, travelled from the origin
  Ref<Collider> collider;
};

class PhysicsQueryService {
 public:
  virtual ~PhysicsQueryService() = default;
  /// The nearest hit within `maxDistance` metres along `direction` (need not be unit) on the
  /// layers of `layerMask`; nothing when the direction is zero or nothing is hit. A shape that
  /// already holds the origin is not hit.
  virtual std::optional<CastHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                         uint32_t layerMask = kAllLayers) const = 0;
  /// As CastRay for a sphere of `radius` metres swept from `origin`; `point` is on the surface.
  virtual std::optional<CastHit> CastSphere(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                            uint32_t layerMask = kAllLayers) const = 0;
  /// The solid colliders a sphere of `radius` metres at `center` overlaps now, on the layers of
  /// `layerMask` (an empty Ref for a test shape with no collider). A surface only touched at
  /// the sphere's edge does not count.
  virtual std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius,
                                                   uint32_t layerMask = kAllLayers) const = 0;
};

/// The headless form: hits only the planes and boxes a test adds (none by default).
class HeadlessPhysicsQuery final : public PhysicsQueryService {
 public:
  /// An infinite plane through `point` with a `normal`, hit from either side.
  void AddPlane(Vec3 point, Vec3 normal, int layer = 0, Ref<Collider> collider = {});
  /// An axis-aligned box from its centre and half extents. A swept sphere sees the box grown
  /// by its radius, square corners included: close enough for tests, not for a real backend.
  void AddBox(Vec3 center, Vec3 halfExtents, int layer = 0, Ref<Collider> collider = {});
  void Clear() { shapes_.clear(); }

  std::optional<CastHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                 uint32_t layerMask = kAllLayers) const override;
  std::optional<CastHit> CastSphere(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                    uint32_t layerMask = kAllLayers) const override;
  std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers) const override;

 private:
  struct Shape {
    bool isBox = false;
    Vec3 a{};  // plane: a point; box: the centre
    Vec3 b{};  // plane: the unit normal; box: half extents
    int layer = 0;
    Ref<Collider> collider;
  };
  std::optional<CastHit> Cast(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t mask) const;
  std::vector<Shape> shapes_;
};

}  // namespace engine
