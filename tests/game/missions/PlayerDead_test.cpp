// Death by water: the level's pond takes all the robot's health once, with one splash.

#include "game/missions/PlayerDead.h"

#include <gtest/gtest.h>

#include "tests/game/missions/PlayScene.h"

namespace game {
namespace {

class PlayerDeadTest : public PlayScene {
 protected:
  std::vector<engine::GameObject*> Splashes() {
    std::vector<engine::GameObject*> found;
    world_.ForEachObject([&](engine::GameObject& o) {
      if (o.GetName() == "WaterSplash") found.push_back(&o);
    });
    return found;
  }
};

TEST_F(PlayerDeadTest, TheFirstWaterKillsWithOneSplashAndTheNextDoNothing) {
  Play(1);
  StartPlaying();
  Health("Robots/Robot1").SetHealth(100);
  Touch("Missions/Levels/Level1/Water", "Robots/Robot1/Body");
  world_.Frame();
  EXPECT_EQ(Health("Robots/Robot1").currentHealth, 0);
  EXPECT_TRUE(Component<PlayerDead>("Robots/Robot1/Body").yes);
  ASSERT_EQ(Splashes().size(), 1u);
  const engine::Vec3 at = At("Robots/Robot1/Body").GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(Splashes()[0]->GetTransform().GetPosition().x, at.x);
  EXPECT_FLOAT_EQ(Splashes()[0]->GetTransform().GetPosition().z, at.z);
  EXPECT_TRUE(Shown("PlayHud/restoreHealthPanel"));  // the controller takes it from there

  // Out and in again, as the player restored would: nothing more.
  Health("Robots/Robot1").SetHealth(60);
  Touch("Missions/Levels/Level1/Water", "Robots/Robot1/Body", false);
  Advance(0.1);
  Touch("Missions/Levels/Level1/Water", "Robots/Robot1/Body");
  Advance(0.1);
  EXPECT_EQ(Splashes().size(), 1u);
  EXPECT_EQ(Health("Robots/Robot1").currentHealth, 60);
}

TEST_F(PlayerDeadTest, OtherTriggersAreNotWater) {
  Play(10);
  // Only water counts here: no enemy is let near the robot to take its health another way.
  At("StoryLevels/Level10/FirstGroup").SetActive(false);
  StartPlaying();
  engine::GameObject& puddle = world_.CreateObject("Puddle");
  puddle.AddComponent<engine::Collider>().isTrigger = true;
  world_.SetOverlap(puddle.GetComponent<engine::Collider>().Need(), Component<engine::Collider>("Robots/Robot1/Body"),
                    true);
  Advance(0.5);
  EXPECT_EQ(Health("Robots/Robot1").currentHealth, 100);
  EXPECT_TRUE(Splashes().empty());
  // The story level has its pond too.
  Touch("StoryLevels/Level10/Water", "Robots/Robot1/Body");
  world_.Frame();
  EXPECT_EQ(Health("Robots/Robot1").currentHealth, 0);
}

}  // namespace
}  // namespace game
