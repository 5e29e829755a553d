// A parked car grabbed and thrown in the play scene on real physics, as a script plays it.

#include <gtest/gtest.h>

#include <string>

#include "game/GameScript.h"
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

}  // namespace
}  // namespace game
