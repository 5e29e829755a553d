// A parked car grabbed and thrown in the play scene on real physics, as a script plays it.

#include <gtest/gtest.h>

#include <string>

#include "game/GameScript.h"
#include "platform/core/Visuals.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

TEST(GrabAndThrow, TheThrownCarFliesLandsAndGoes) {
  std::string output;
  EXPECT_EQ(PlayGameScript("game/forms/grab_and_throw.fsa", output), engine::kScriptPassed) << output;
}

class GrabTwice : public RealPlayScene {};

// The grab takes 1.25 s before the copy appears; a second press meanwhile must not copy the same
// parked car again.
TEST_F(GrabTwice, TwoPressesWhileTheGrabIsUnderWayThrowOneCar) {
  Play(1);
  StartPlaying();
  Touch("Robots/Robot1", "CombatLevel/ParkedCar1");
  Advance(0.1);
  ASSERT_TRUE(Shown("Canvas/RobotInput/PickCarButton"));
  Press("Canvas/RobotInput/PickCarButton");
  Advance(0.6);
  ASSERT_TRUE(Shown("Canvas/RobotInput/PickCarButton"));
  Press("Canvas/RobotInput/PickCarButton");
  Advance(3);
  EXPECT_EQ(CountNamed("ThrownCar1"), 1);
  EXPECT_FALSE(Shown("CombatLevel/ParkedCar1"));
}

// A parked car of each kind looks like the copy the robot throws of it.
TEST_F(GrabTwice, TheThrownCopyHasTheColourOfTheParkedCar) {
  struct Case {
    const char* parked;
    const char* thrown;
  } cases[] = {{"CombatLevel/ParkedCar1", "ThrownCar1"}, {"CombatLevel/ParkedCar2", "ThrownCar3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parked);
    Play(1);
    StartPlaying();
    const engine::Color parked = Component<engine::Shape>(c.parked).color;
    Touch("Robots/Robot1", c.parked);
    Advance(0.1);
    Press("Canvas/RobotInput/PickCarButton");
    Advance(1.3);
    engine::GameObject* thrown = nullptr;
    world_.ForEachObject([&](engine::GameObject& o) {
      if (o.GetName() == c.thrown) thrown = &o;
    });
    ASSERT_NE(thrown, nullptr);
    const engine::Color copy = thrown->GetComponent<engine::Shape>()->color;
    EXPECT_NEAR(copy.r, parked.r, 1e-3);
    EXPECT_NEAR(copy.g, parked.g, 1e-3);
    EXPECT_NEAR(copy.b, parked.b, 1e-3);
  }
}

}  // namespace
}  // namespace game
