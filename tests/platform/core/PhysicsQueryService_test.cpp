// The headless physics queries: what a ray or a swept sphere hits among test planes and boxes.

#include "platform/core/PhysicsQueryService.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/World.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(HeadlessPhysicsQuery, AnEmptyWorldIsHitNowhere) {
  World world;
  const PhysicsQueryService& physics = world.GetServices().GetPhysics();
  EXPECT_FALSE(physics.CastRay({0, 1, 0}, {0, -1, 0}, 1000));
  EXPECT_FALSE(physics.CastSphere({0, 1, 0}, 0.5f, {0, -1, 0}, 1000));
}

// One scene: a floor at y = 0 (layer 0) and a 2 m box centred at (0, 1, 10) (layer 3).
TEST(HeadlessPhysicsQuery, CastsFindTheNearestHitWithinReachOnTheMaskedLayers) {
  HeadlessPhysicsQuery physics;
  physics.AddPlane({0, 0, 0}, {0, 2, 0});  // the normal need not be unit
  physics.AddBox({0, 1, 10}, {1, 1, 1}, 3);

  struct Case {
    const char* what;
    Vec3 origin;
    float radius;  // < 0: a ray
    Vec3 direction;
    float reach;
    uint32_t mask;
    std::optional<Vec3> point;
    Vec3 normal;
    float distance;
  } cases[] = {
      {"straight down to the floor", {0, 5, 0}, -1, {0, -3, 0}, 100, kAllLayers, Vec3{0, 0, 0}, {0, 1, 0}, 5},
      {"just out of reach", {0, 5, 0}, -1, {0, -1, 0}, 4.99f, kAllLayers, std::nullopt, {}, 0},
      {"exactly at reach", {0, 5, 0}, -1, {0, -1, 0}, 5, kAllLayers, Vec3{0, 0, 0}, {0, 1, 0}, 5},
      {"slanting down", {0, 3, 0}, -1, {0, -1, 1}, 100, kAllLayers, Vec3{0, 0, 3}, {0, 1, 0}, 4.24264f},
      {"from below the floor", {0, -2, 0}, -1, {0, 1, 0}, 100, kAllLayers, Vec3{0, 0, 0}, {0, -1, 0}, 2},
      {"upward, away from the floor", {0, 5, 0}, -1, {0, 1, 0}, 100, kAllLayers, std::nullopt, {}, 0},
      {"parallel to the floor, past the box", {0, 5, 0}, -1, {0, 0, 1}, 100, kAllLayers, std::nullopt, {}, 0},
      {"the box's near face", {0, 1, 0}, -1, {0, 0, 1}, 100, kAllLayers, Vec3{0, 1, 9}, {0, 0, -1}, 9},
      {"the box's top before the floor", {0, 5, 10}, -1, {0, -1, 0}, 100, kAllLayers, Vec3{0, 2, 10}, {0, 1, 0}, 3},
      {"the box masked out: the floor", {0, 5, 10}, -1, {0, -1, 0}, 100, 1u << 0, Vec3{0, 0, 10}, {0, 1, 0}, 5},
      {"the floor masked out", {0, 5, 0}, -1, {0, -1, 0}, 100, 1u << 3, std::nullopt, {}, 0},
      {"from inside the box", {0, 1, 10}, -1, {0, 0, 1}, 100, kAllLayers, std::nullopt, {}, 0},
      {"no direction", {0, 5, 0}, -1, {0, 0, 0}, 100, kAllLayers, std::nullopt, {}, 0},
      {"a sphere onto the floor", {0, 5, 0}, 0.5f, {0, -1, 0}, 100, kAllLayers, Vec3{0, 0, 0}, {0, 1, 0}, 4.5f},
      {"a sphere onto the box's face", {0, 1, 0}, 0.5f, {0, 0, 1}, 100, kAllLayers, Vec3{0, 1, 9}, {0, 0, -1}, 8.5f},
      {"a sphere grazing past the box", {0, 1, 0}, 0.5f, {2, 0, 10}, 100, kAllLayers, std::nullopt, {}, 0},
      {"a sphere touching the floor at the start",
       {0, 0.4f, 0},
       0.5f,
       {0, -1, 0},
       100,
       kAllLayers,
       std::nullopt,
       {},
       0},
  };
  for (const Case& c : cases) {
    std::optional<CastHit> hit = c.radius < 0 ? physics.CastRay(c.origin, c.direction, c.reach, c.mask)
                                              : physics.CastSphere(c.origin, c.radius, c.direction, c.reach, c.mask);
    ASSERT_EQ(hit.has_value(), c.point.has_value()) << c.what;
    if (!hit) continue;
    ExpectNear(hit->point, *c.point, c.what);
    ExpectNear(hit->normal, c.normal, c.what);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
  }
}

TEST(HeadlessPhysicsQuery, AHitNamesTheColliderOfTheShape) {
  World world;
  auto& wall = world.CreateObject("Wall").AddComponent<Collider>();
  HeadlessPhysicsQuery physics;
  physics.AddBox({0, 0, 5}, {1, 1, 1}, 0, &wall);
  physics.AddPlane({0, -1, 0}, {0, 1, 0});
  auto hit = physics.CastRay({0, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.get(), &wall);
  auto floor = physics.CastRay({0, 0, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(floor);
  EXPECT_FALSE(floor->collider);
  physics.Clear();
  EXPECT_FALSE(physics.CastRay({0, 0, 0}, {0, 0, 1}, 10));
}

}  // namespace
}  // namespace engine
