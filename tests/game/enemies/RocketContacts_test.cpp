// Rockets for real: a rocket template flown by the physics into a building's sensor and into the
// scenery, with the contacts the physics reports, not set by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "game/GameTypes.h"
#include "platform/core/Collider.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/Visuals.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLibrary.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Flies a rocket template through the physics and checks what its contacts do to a building and to
// tagged scenery. Fire builds on Place, which loads and spawns, and adds the launch velocity;
// Advance then runs the frames in which the contact happens and the timed effects run out.
class RocketContacts : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
    library_.Install(world_);
  }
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
  void Advance(double seconds) {
    for (long i = std::lround(seconds * 60); i > 0; --i) world_.Frame();
  }

  // The world comes first because the physics is built from it, and members are built in this
  // order and destroyed in reverse.
  engine::World world_;
  engine::PhysicsWorld physics_{world_};
  engine::SceneLibrary library_{FORMSHIFT_CONTENT_DIR};
};

TEST_F(RocketContacts, ARocketIntoABuildingTakesItAwayForFourSeconds) {
  GameObject& building = Place("Enemies/TargetBuilding", {0, 0, 20});
  auto* look = building.FindComponentInChildren<engine::Shape>();
  auto* walls = building.GetChild(0).FindComponent<engine::Collider>();
  ASSERT_NE(look, nullptr);
  ASSERT_NE(walls, nullptr);
  Fire({0, 4, 0}, {0, 0, 20});
  Advance(1);
  EXPECT_FALSE(look->IsEnabled());
  EXPECT_FALSE(walls->IsEnabled());
  // The hit came somewhere in the first second, so by 5.1 seconds in all its four seconds are
  // over.
  Advance(4.1);
  EXPECT_TRUE(look->IsEnabled());
  EXPECT_TRUE(walls->IsEnabled());
}

TEST_F(RocketContacts, ARocketOnARoofTwentyUpShowsItsImpactAtThreeAndAHalf) {
  GameObject& roof = world_.CreateObject("Roof");
  roof.SetTag("ENV");
  roof.GetTransform().SetPosition({0, 19, 30});
  // Centred at height 19 and 2 thick, the roof has its top at 20 and spans z 20 to 40.
  roof.AddComponent<engine::Collider>().size = {20, 2, 20};
  Fire({0, 21, 0}, {0, -2, 30});
  Advance(1.5);
  GameObject* impact = world_.Find("RocketImpact");
  ASSERT_NE(impact, nullptr);
  EXPECT_FLOAT_EQ(impact->GetTransform().GetPosition().y, 3.5f);
  // The impact keeps the rocket's own z, near the roof's front edge at 20, while its height is
  // fixed.
  EXPECT_GT(impact->GetTransform().GetPosition().z, 19);
  Advance(3.1);
  EXPECT_EQ(world_.Find("RocketImpact"), nullptr);
}

}  // namespace
}  // namespace game
