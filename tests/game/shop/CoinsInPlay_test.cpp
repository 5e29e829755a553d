// A coin dropped in the play scene, on real physics: the robot walking onto it takes it, and it
// pays 20 two seconds later.

#include <gtest/gtest.h>

#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class CoinsInPlay : public RealPlayScene {};

TEST_F(CoinsInPlay, ACoinTheRobotReachesPaysTwentyTwoSecondsLater) {
  Prefs().SetInt("Score", 40);
  Play(1);
  StartPlaying();
  engine::Transform& robot = At("Robots/Robot1").GetTransform();
  engine::Ref<engine::GameObject> coin =
      &Place("Enemies/DroppedCoin", robot.GetPosition() + robot.GetForward() * 0.5f + engine::Vec3{0, 0.5f, 0});
  Advance(0.1);
  EXPECT_FALSE(coin) << "taken";
  EXPECT_TRUE(Shown("PlayHud/Coin_Image"));
  Advance(1.8);
  EXPECT_EQ(Prefs().GetInt("Score"), 40);
  Advance(0.2);
  EXPECT_EQ(Prefs().GetInt("Score"), 60);
  EXPECT_FALSE(Shown("PlayHud/Coin_Image"));
  Advance(3);
  EXPECT_EQ(Prefs().GetInt("Score"), 60);  // paid once
}

}  // namespace
}  // namespace game
