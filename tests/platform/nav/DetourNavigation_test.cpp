// The mesh built from level geometry: what is floor, what is in the way, and when it is built
// again.

#include <cmath>
#include <vector>

#include "tests/platform/nav/NavFixture.h"

namespace engine::navtest {
namespace {

using DetourNavigationTest = NavTest;

TEST_F(DetourNavigationTest, BoxTopsAreFloorsAndTheInsideOfABoxIsNot) {
  DetourNavigation& nav = InstallNavigation();
  Ground();
  Box("Building", {10, 5, 10}, {8, 10, 8});
  Box("Kerb", {-10, 0.1f, 0}, {6, 0.2f, 20});

  struct Case {
    const char* name;
    Vec3 point;
    bool onMesh;
    float y;
  };
  const std::vector<Case> cases = {
      {"the street", {0, 0, 0}, true, 0},
      {"inside the building, at street level", {10, 0, 10}, false, 0},
      {"inside the building, halfway up", {10, 5, 10}, false, 0},
      {"the building's roof", {10, 10, 10}, true, 10},
      {"the kerb's top", {-10, 0.2f, 0}, true, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Vec3> at = nav.SamplePosition(c.point, 0.5f);
    ASSERT_EQ(at.has_value(), c.onMesh);
    if (at) {
      EXPECT_NEAR(at->y, c.y, 0.25f);
    }
  }
  // A kerb is stepped up; a building is walked round.
  std::vector<Vec3> up = nav.FindPath({0, 0, 0}, {-10, 0.2f, 0});
  ASSERT_FALSE(up.empty());
  EXPECT_EQ(up.size(), 2u) << "straight onto the kerb";
  EXPECT_NEAR(up.back().y, 0.2f, 0.25f);
  std::vector<Vec3> round = nav.FindPath({10, 0, 3}, {10, 0, 17});
  ASSERT_GT(round.size(), 2u);
  for (Vec3 p : round) EXPECT_FALSE(std::fabs(p.x - 10) < 4 && std::fabs(p.z - 10) < 4) << p.x << " " << p.z;
  // Nothing joins the street to the roof.
  EXPECT_TRUE(nav.FindPath({0, 0, 0}, {10, 10, 10}).empty());
}

TEST_F(DetourNavigationTest, AWallDestroyedOrMadeToMoveIsNoLongerInTheWay) {
  DetourNavigation& nav = InstallNavigation();
  Ground();
  Collider& wall = Box("Wall", {0, 1, 0}, {1, 2, 10});
  EXPECT_GT(nav.FindPath({-6, 0, 0}, {6, 0, 0}).size(), 2u);

  wall.GetGameObject().AddComponent<Rigidbody>();  // a crate now, not level geometry
  EXPECT_EQ(nav.FindPath({-6, 0, 0}, {6, 0, 0}).size(), 2u);

  Collider& second = Box("Second wall", {0, 1, 0}, {1, 2, 10});
  EXPECT_GT(nav.FindPath({-6, 0, 0}, {6, 0, 0}).size(), 2u);
  world.Destroy(second.GetGameObject());
  world.Frame();
  EXPECT_EQ(nav.FindPath({-6, 0, 0}, {6, 0, 0}).size(), 2u);

  // Triggers and bodies spawned on the level leave the mesh as it was.
  Collider& trigger = Box("Zone", {0, 1, 0}, {1, 2, 10});
  trigger.isTrigger = true;
  trigger.SetEnabled(false);
  trigger.SetEnabled(true);
  GameObject& bullet = world.CreateObject("Bullet");
  bullet.AddComponent<Rigidbody>();
  bullet.AddComponent<Collider>();
  EXPECT_EQ(nav.FindPath({-6, 0, 0}, {6, 0, 0}).size(), 2u);
}

TEST_F(DetourNavigationTest, TheSameLevelLoadedAgainReusesItsMesh) {
  {
    NavScene first;
    DetourNavigation& nav = first.InstallNavigation();
    first.Ground(100);
    first.Box("Wall", {0, 1, 0}, {1, 2, 10});
    nav.UpdateMesh();
    ASSERT_TRUE(nav.HasMesh());
    EXPECT_FALSE(nav.LastBuildWasCached());
  }
  NavScene again;
  DetourNavigation& nav = again.InstallNavigation();
  again.Ground(100);
  again.Box("Wall", {0, 1, 0}, {1, 2, 10});
  nav.UpdateMesh();
  EXPECT_TRUE(nav.LastBuildWasCached());
  EXPECT_GT(nav.FindPath({-6, 0, 0}, {6, 0, 0}).size(), 2u) << "the copy is the same mesh";
  // A different level is built anew.
  again.Box("Second wall", {20, 1, 0}, {1, 2, 10});
  nav.UpdateMesh();
  EXPECT_FALSE(nav.LastBuildWasCached());
}

}  // namespace
}  // namespace engine::navtest
