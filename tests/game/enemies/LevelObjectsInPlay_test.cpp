// The play scene's level objects, on real physics: a wake area, a gate that opens, and supplies
// whose minimap icons go with the third kill, one of them a health pack taken by walking over it.

#include <gtest/gtest.h>

#include "game/enemies/KillCounter.h"
#include "game/enemies/ObjectTrigger.h"
#include "platform/kits/EnemyKits.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class LevelObjectsInPlay : public RealPlayScene {
 protected:
  void StandAt(engine::Vec3 at) {
    At("Robots/Robot1").GetTransform().SetPosition(at);
    Advance(0.1);
  }
};

TEST_F(LevelObjectsInPlay, WalkingEastWakesTheEastGuardsOnce) {
  Play(1);
  StartPlaying();
  StandAt({56, 0, 0});
  EXPECT_FALSE(Shown("CombatLevel/EastGuards"));
  StandAt({62, 0, 1});
  EXPECT_TRUE(Shown("CombatLevel/EastGuards/EastGuard1"));
  EXPECT_TRUE(Shown("CombatLevel/EastGuards/EastGuard2"));
  EXPECT_FALSE(Component<engine::Collider>("CombatLevel/EastWakeArea").IsEnabled());
}

TEST_F(LevelObjectsInPlay, TheGateOpensWhenTheRobotWalksUpToIt) {
  Play(1);
  StartPlaying();
  StandAt({0, 0, 55});
  EXPECT_TRUE(Shown("CombatLevel/ClosedGate"));
  StandAt({0, 0, 60});
  EXPECT_EQ(CountNamed("ClosedGate"), 0);
  EXPECT_TRUE(Shown("CombatLevel/OpenGate"));
  EXPECT_NE(At("CombatLevel/GateTrigger").FindComponent<ObjectTrigger>(), nullptr);
  Advance(2);
  EXPECT_EQ(At("CombatLevel/GateTrigger").FindComponent<ObjectTrigger>(), nullptr);  // its work done
}

TEST_F(LevelObjectsInPlay, TheSuppliesLeaveTheMinimapWithTheThirdKillAndTheHealthPackIsTaken) {
  Play(1);
  StartPlaying();
  auto tracked = [&](const char* path) { return Component<engine::MinimapItem>(path).target.get() != nullptr; };
  KillUpTo(2);
  Advance(0.1);
  EXPECT_TRUE(tracked("CombatLevel/Supplies/Bottle1"));
  KillUpTo(3);
  Advance(0.1);
  EXPECT_FALSE(tracked("CombatLevel/Supplies/Bottle1"));
  EXPECT_FALSE(tracked("CombatLevel/Supplies/Bottle2"));
  EXPECT_FALSE(tracked("CombatLevel/Supplies/HealthPack"));

  StandAt({2, 0, 24});
  EXPECT_EQ(CountNamed("HealthPack"), 0);
}

}  // namespace
}  // namespace game
