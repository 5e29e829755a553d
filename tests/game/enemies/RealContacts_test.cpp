// Contacts as the physics reports them, not set by hand: an attack whose colliders all land in one
// step, and rockets flown into a building's sensor and onto the scenery.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "game/enemies/KillCounter.h"
#include "platform/core/Collider.h"
#include "platform/core/Visuals.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Spawns enemies, buildings and rockets from the content library into a world stepped by a real
// PhysicsWorld. The tests choose only positions, sizes and velocities; the contacts, and the
// damage, knockouts and impacts that follow, come from advancing time.
class RealContacts : public testing::SceneFixture {
 protected:
  // Throws when the template does not load, so the test fails with the loader's message instead of
  // dereferencing null.
  GameObject& Place(const std::string& name, Vec3 at) {
    std::string error;
    GameObject* t = library_.LoadTemplate(world_, name, error);
    if (!t) throw std::runtime_error(error);
    return world_.Spawn(*t, at, {});
  }
  GameObject& Fire(Vec3 from, Vec3 velocity) {
    GameObject& rocket = Place("Enemies/Rocket", from);
    rocket.GetComponent<engine::Rigidbody>()->velocity = velocity;
    return rocket;
  }

  // Declared in the derived fixture, so it is built after the world it refers to and destroyed
  // before it.
  engine::PhysicsWorld physics_{world_};
};

TEST_F(RealContacts, ThreeCollidersOfOneEffectLandingInOneStepCostFifteenEachAndTheDeathCountsOnce) {
  GameObject& enemy = Place("Enemies/MeleeEnemy", {0, 0, 0});
  auto& health = enemy.GetComponent<engine::ThirdPersonCharacter>().Need();
  // Less than three hits of 15, so the last one overshoots: 25, 10, then 0 instead of -5. A single
  // counted hit would leave 25.
  health.currentHealth = 40;
  world_.Frame();
  for (int i = 0; i < 3; ++i) {
    GameObject& burst = world_.CreateObject("Burst");
    burst.SetTag("E_Plane");
    // The centres lie at x = 0, 0.2 and 0.4, close enough for all three to meet the enemy in the
    // same step.
    burst.GetTransform().SetPosition({0.2f * static_cast<float>(i), 1, 0});
    auto& c = burst.AddComponent<engine::Collider>();
    c.shape = engine::ColliderShape::Sphere;
    c.isTrigger = true;
    burst.AddComponent<engine::Rigidbody>().isKinematic = true;
  }
  StepOnce();
  EXPECT_EQ(health.currentHealth, 0);  // 40 - 15 - 15 - 15, clamped
  EXPECT_EQ(KillCounter::kill, 0);     // counted on the next physics step
  Advance(1);
  EXPECT_EQ(KillCounter::kill, 1);
}

TEST_F(RealContacts, ARocketIntoABuildingTakesItAwayForFourSeconds) {
  GameObject& building = Place("Enemies/TargetBuilding", {0, 0, 20});
  auto* look = building.FindComponentInChildren<engine::Shape>();
  auto* walls = building.GetChild(0).FindComponent<engine::Collider>();
  ASSERT_NE(look, nullptr);
  ASSERT_NE(walls, nullptr);
  // At 20 m/s the rocket covers the 20 m within the second advanced below, so the knockout is
  // under way by its end and over after 4.1 s more.
  Fire({0, 4, 0}, {0, 0, 20});
  Advance(1);
  EXPECT_FALSE(look->IsEnabled());
  EXPECT_FALSE(walls->IsEnabled());
  Advance(4.1);
  EXPECT_TRUE(look->IsEnabled());
  EXPECT_TRUE(walls->IsEnabled());
}

TEST_F(RealContacts, ARocketOnARoofTwentyUpShowsItsImpactAtThreeAndAHalf) {
  GameObject& roof = world_.CreateObject("Roof");
  roof.SetTag("ENV");
  roof.GetTransform().SetPosition({0, 19, 30});
  // Centred at y = 19 and 2 high, the slab has its top at 20 and its near edge at z = 20.
  roof.AddComponent<engine::Collider>().size = {20, 2, 20};
  // At this velocity it reaches the near edge after 20 / 30, about 0.67 s, well inside the 1.5 s
  // advanced.
  Fire({0, 21, 0}, {0, -2, 30});
  Advance(1.5);
  GameObject* impact = world_.Find("RocketImpact");
  ASSERT_NE(impact, nullptr);
  // The height is fixed rather than taken from the contact, which is near 20; the z checked next
  // does follow the place of the hit.
  EXPECT_FLOAT_EQ(impact->GetTransform().GetPosition().y, 3.5f);
  EXPECT_GT(impact->GetTransform().GetPosition().z, 19);
  Advance(3.1);
  EXPECT_EQ(world_.Find("RocketImpact"), nullptr);
}

}  // namespace
}  // namespace game
