// The play scene's spawners, on real physics: an enemy put in the street as the level loads, and a
// big enemy that comes into play when a form walks up to it.

#include <gtest/gtest.h>

#include "platform/kits/EnemyKits.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

class SpawnersInPlay : public RealPlayScene {};

TEST_F(SpawnersInPlay, AnEnemyIsPutInTheStreetAsTheLevelLoads) {
  Play(1);
  int near = 0;
  world_.ForEachObject([&](GameObject& o) {
    if (o.GetName() == "MeleeEnemy" && o.FindComponent<engine::MeleeEnemyAI>() &&
        Vec3::Distance(o.GetTransform().GetPosition(), {-40, 0, 50}) < 0.5f) {
      ++near;
    }
  });
  EXPECT_EQ(near, 1);
}

TEST_F(SpawnersInPlay, TheBigEnemyComesWhenAFormWalksUpToIt) {
  Play(1);
  StartPlaying();
  EXPECT_FALSE(Shown("Enemies/BigBrute"));
  At("Robots/Robot1").GetTransform().SetPosition({-40, 0, -45});  // not yet
  Advance(0.3);
  EXPECT_FALSE(Shown("Enemies/BigBrute"));
  At("Robots/Robot1").GetTransform().SetPosition({-40, 0, -52});
  Advance(0.1);
  EXPECT_TRUE(Shown("Enemies/BigBrute"));
  EXPECT_EQ(CountNamed("BigEnemyArea"), 0);
}

}  // namespace
}  // namespace game
