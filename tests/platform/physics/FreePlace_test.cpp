// Overlaps with real shapes, and the nearest free place for a form put down beside a building.

#include "platform/physics/FreePlace.h"

#include "tests/platform/physics/PhysicsFixture.h"

namespace engine::physicstest {
namespace {

using FreePlace = PhysicsTest;

std::vector<std::string> Names(const std::vector<Ref<Collider>>& hits) {
  std::vector<std::string> out;
  for (const Ref<Collider>& c : hits) out.push_back(c ? c->GetGameObject().GetName() : "(none)");
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(FreePlace, ASphereOverlapsTheSolidShapesItReachesIntoAndNoTrigger) {
  Ground();
  Box("Building", {10, 5, 0}, {10, 10, 10});  // x from 5 to 15
  Box("Zone", {0, 1, 0}, {4, 2, 4}, true);
  Steps(1);
  const PhysicsQueryService& q = world.GetServices().GetPhysics();
  struct Case {
    const char* name;
    Vec3 center;
    float radius;
    std::vector<std::string> hits;
  } cases[] = {
      {"in the open, in a trigger", {0, 1.5f, 0}, 0.5f, {}},
      {"reaching into the wall", {4.7f, 2, 0}, 0.5f, {"Building"}},
      {"just clear of it", {4.4f, 2, 0}, 0.5f, {}},
      {"into the road and the wall", {4.7f, 0.2f, 0}, 0.5f, {"Building", "Ground"}},
      {"inside the building", {10, 5, 0}, 0.5f, {"Building"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Names(q.OverlapSphere(c.center, c.radius)), c.hits);
  }
}

// A robot put where the car stood nose-first in a building: the nearest place out of it.
TEST_F(FreePlace, AFormInsideABuildingGoesToTheNearestFreePlaceOnTheRoad) {
  Ground();
  Box("Building", {10, 5, 0}, {10, 10, 10});
  GameObject& robot = Ball("Robot", {6, 0.5f, 1}, 0.45f);  // its own shape is not in the way
  Steps(1);
  const PhysicsQueryService& q = world.GetServices().GetPhysics();
  const PlaceShape room{0.45f, 1.8f};

  EXPECT_TRUE(IsFreePlace(q, {&robot}, {0, 0, 0}, room));
  EXPECT_FALSE(IsFreePlace(q, {&robot}, {6, 0, 1}, room));

  const std::optional<Vec3> out = FindFreePlace(q, {&robot}, {6, 0, 1}, room, 12, 0.5f);
  ASSERT_TRUE(out.has_value());
  EXPECT_LE(out->x, 5 - 0.45f);      // out of the building, on the side it was nearest to
  EXPECT_NEAR(out->x, 4.5f, 0.26f);  // the first ring that clears it: 1.5 m from x = 6
  EXPECT_NEAR(out->y, 0, 1e-3f);     // on the road
  EXPECT_TRUE(IsFreePlace(q, {&robot}, *out, room));

  // A free place is kept as it is; none within reach is said.
  EXPECT_EQ(FindFreePlace(q, {&robot}, {0, 0, 0}, room), std::optional<Vec3>(Vec3{0, 0, 0}));
  EXPECT_FALSE(FindFreePlace(q, {&robot}, {10, 0, 0}, room, 3, 0.5f).has_value());
}

}  // namespace
}  // namespace engine::physicstest
