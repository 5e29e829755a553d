// Bonus drops on story level 10, whose first two enemies are marked: the first of them to die
// drops a bonus 2 s later where it fell, the second drops none, and the player takes it.

#include "game/missions/Bonus_for_Player.h"

#include <gtest/gtest.h>

#include "game/missions/Pick_Bonus.h"
#include "tests/game/missions/PlayScene.h"

namespace game {
namespace {

class Bonus_for_PlayerTest : public PlayScene {};

TEST_F(Bonus_for_PlayerTest, OnlyTheFirstMarkedEnemyToDieDropsABonus) {
  Bonus_for_Player::onkz = true;  // left over from an earlier scene
  Play(10);
  EXPECT_FALSE(Bonus_for_Player::onkz);
  EXPECT_EQ(Component<Bonus_for_Player>("StoryLevels/Level10/FirstGroup/Enemy2").E_control.get(),
            &Health("StoryLevels/Level10/FirstGroup/Enemy2"));
  Advance(3);
  EXPECT_TRUE(Tagged("Bonus").empty());

  Health("StoryLevels/Level10/FirstGroup/Enemy2").SetHealth(0);
  world_.Frame();
  EXPECT_TRUE(Bonus_for_Player::onkz);
  Advance(1.98);
  EXPECT_TRUE(Tagged("Bonus").empty());
  Advance(0.02);
  ASSERT_EQ(Tagged("Bonus").size(), 1u);
  const engine::Vec3 fell = At("StoryLevels/Level10/FirstGroup/Enemy2").GetTransform().GetPosition();
  const engine::Vec3 bonus = Tagged("Bonus")[0]->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(bonus.x, fell.x);
  EXPECT_FLOAT_EQ(bonus.y, fell.y + 0.5f);
  EXPECT_FLOAT_EQ(bonus.z, fell.z);

  Health("StoryLevels/Level10/FirstGroup/Enemy1").SetHealth(0);
  Advance(4);
  EXPECT_EQ(Tagged("Bonus").size(), 1u);
}

TEST_F(Bonus_for_PlayerTest, TheDroppedBonusIsPickedUpAndPaid) {
  Prefs().SetInt("Score", 20);
  Play(10);
  Health("StoryLevels/Level10/FirstGroup/Enemy1").SetHealth(0);
  Advance(2.1);  // seen after the frame's updates, dropped 2 s later
  ASSERT_EQ(Tagged("Bonus").size(), 1u);
  world_.SetOverlap(Tagged("Bonus")[0]->GetComponent<engine::Collider>().Need(),
                    Component<engine::Collider>("Robots/Robot1/Body"), true);
  world_.Frame();
  EXPECT_TRUE(Tagged("Bonus").empty());
  EXPECT_TRUE(Shown("PlayHud/BonusImage"));
  Advance(0.7);
  EXPECT_EQ(Prefs().GetInt("Score"), 120);
  Advance(0.5);
  EXPECT_FALSE(Shown("PlayHud/BonusImage"));
}

TEST_F(Bonus_for_PlayerTest, AMarkOnNoEnemyIsAContainedSceneFault) {
  engine::LogCapture log;
  Play(1);
  engine::GameObject& stray = world_.CreateObject("Stray");
  stray.AddComponent<Bonus_for_Player>();
  Advance(1);
  EXPECT_TRUE(log.Contains("Stray: Bonus_for_Player.LateUpdate: no enemy character", engine::LogLevel::Error));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);  // once, however many frames
  EXPECT_FALSE(Bonus_for_Player::onkz);
}

}  // namespace
}  // namespace game
