// The burning tree of the play scene, on real physics: the snow power's flakes that land on its
// canopy put its fires out one by one, and the 240th puts it out for good and pays 200.

#include <gtest/gtest.h>

#include "game/enemies/Jet_Health.h"
#include "platform/base/Log.h"
#include "platform/physics/ParticleSystem.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class BurningTreeInPlay : public RealPlayScene {};

TEST_F(BurningTreeInPlay, TheSnowPutsItOutAndPays) {
  engine::LogCapture log;
  Prefs().SetInt("Score", 10);
  Play(1);
  StartPlaying();
  // In the snow zone, the tree 2.5 m ahead: the snow burst rises into its canopy.
  At("Robots/Robot1").GetTransform().SetPositionAndRotation({-2, 0, -40}, engine::Quat::Identity());
  Advance(0.2);
  ASSERT_TRUE(Shown("Canvas/RobotInput/SnowButton"));
  Jet_Health& tree = Component<Jet_Health>("CombatLevel/BurningTree/Canopy");
  EXPECT_TRUE(Component<engine::ParticleSystem>("CombatLevel/BurningTree/Flames/Fire1").isPlaying);
  int presses = 0;
  while (tree.particleCount < 240 && presses < 20) {
    Press("Canvas/RobotInput/SnowButton");
    Advance(2.5);
    ++presses;
    if (tree.particleCount >= 80) {
      EXPECT_FALSE(Component<engine::ParticleSystem>("CombatLevel/BurningTree/Flames/Fire1").isPlaying);
    }
  }
  ASSERT_GE(tree.particleCount, 240) << "after " << presses << " presses";
  EXPECT_TRUE(Shown("CombatLevel/BurningTree/Saved"));
  EXPECT_FALSE(Shown("CombatLevel/BurningTree/Flames"));
  EXPECT_EQ(Prefs().GetInt("Score"), 210);  // once
  EXPECT_TRUE(log.Contains("Particle Hit"));  // each landing flake noted
}

}  // namespace
}  // namespace game
