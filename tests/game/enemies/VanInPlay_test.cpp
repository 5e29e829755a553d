// The van of the play scene, broken up by the robot's blows on real physics: it smokes, burns and
// on the 25th blow blows up, leaving its wreck and the next mission point.

#include <gtest/gtest.h>

#include "game/enemies/CarHealth_dec.h"
#include "game/missions/LevelManager.h"
#include "platform/physics/ParticleSystem.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class VanInPlay : public RealPlayScene {
 protected:
  void Blow() {
    Press("Canvas/RobotInput/player_punch_btn");
    Advance(0.6);  // the strike and its cooldown
  }
};

TEST_F(VanInPlay, TwentyFiveBlowsBreakItUp) {
  LevelManager::levelMode = 1;  // the punch button's mode
  Play(1);
  StartPlaying();
  engine::Transform& robot = At("Robots/Robot1").GetTransform();
  robot.SetPositionAndRotation({-4, 0, -44.8f}, engine::Quat::Euler({0, 180, 0}));  // facing the van
  Advance(0.2);
  CarHealth_dec& van = Component<CarHealth_dec>("CombatLevel/Van");
  for (int blow = 1; blow <= 24; ++blow) Blow();
  EXPECT_EQ(van.Current_Health, 4);
  EXPECT_TRUE(Component<engine::ParticleSystem>("CombatLevel/Van/Smoke").isPlaying);
  EXPECT_TRUE(Component<engine::ParticleSystem>("CombatLevel/Van/Fire").isPlaying);
  EXPECT_TRUE(Shown("CombatLevel/Van/Intact"));
  EXPECT_FALSE(Shown("CombatLevel/VanFinish"));
  Blow();
  EXPECT_EQ(van.Current_Health, 0);
  EXPECT_TRUE(Shown("CombatLevel/Van/Wreck"));
  EXPECT_EQ(CountNamed("Intact"), 0);
  EXPECT_TRUE(Shown("CombatLevel/VanFinish"));
  EXPECT_FALSE(Component<engine::ParticleSystem>("CombatLevel/Van/Fire").isPlaying);
  Blow();
  EXPECT_EQ(van.Current_Health, 0);  // no blow lands any more
}

}  // namespace
}  // namespace game
