// The enemy-wake area of the play scene, on real physics: the robot walking into it wakes the
// ambush beyond the corner, once.

#include <gtest/gtest.h>

#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class EnemyAreaInPlay : public RealPlayScene {};

TEST_F(EnemyAreaInPlay, EnteringTheAreaWakesTheAmbushOnce) {
  Play(1);
  StartPlaying();
  ASSERT_FALSE(Shown("Enemies/Ambush"));
  engine::Transform& robot = At("Robots/Robot1").GetTransform();
  robot.SetPosition({-20, 0, 0});  // short of the area
  Advance(0.5);
  EXPECT_FALSE(Shown("Enemies/Ambush"));
  robot.SetPosition({-25, 0, 1});
  Advance(0.1);
  EXPECT_TRUE(Shown("Enemies/Ambush/Ambusher1"));
  EXPECT_TRUE(Shown("Enemies/Ambush/Ambusher2"));
  EXPECT_EQ(CountNamed("AmbushArea"), 0);  // it fires once
}

}  // namespace
}  // namespace game
