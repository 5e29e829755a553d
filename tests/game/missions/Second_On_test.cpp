// The guard of story level 10 comes once the first group's last enemy, tracked on the minimap,
// is gone, and only then.

#include "game/missions/Second_On.h"

#include <gtest/gtest.h>

#include "platform/kits/EnemyKits.h"
#include "tests/game/missions/PlayScene.h"

namespace game {
namespace {

class Second_OnTest : public PlayScene {};

TEST_F(Second_OnTest, TheGuardComesWhenTheTrackedEnemyIsGone) {
  Play(10);
  StartPlaying();
  Health("StoryLevels/Level10/FirstGroup/Enemy3").SetHealth(0);  // dead but still there: not gone
  Advance(2);
  EXPECT_FALSE(Shown("StoryLevels/Level10/Guard"));
  world_.Destroy(At("StoryLevels/Level10/FirstGroup/Enemy3"));
  world_.Frame();  // destroyed at the end of this frame
  EXPECT_FALSE(Shown("StoryLevels/Level10/Guard"));
  world_.Frame();
  EXPECT_TRUE(Shown("StoryLevels/Level10/Guard"));
  EXPECT_TRUE(Component<Second_On>("StoryLevels/Level10/TargetIcon").hogya);
}

TEST_F(Second_OnTest, TheGuardComesOnce) {
  Play(10);
  StartPlaying();
  Component<engine::MinimapItem>("StoryLevels/Level10/TargetIcon").target = nullptr;  // its icon cleared
  world_.Frame();
  ASSERT_TRUE(Shown("StoryLevels/Level10/Guard"));
  At("StoryLevels/Level10/Guard").SetActive(false);  // taken away by the level
  Advance(1);
  EXPECT_FALSE(Shown("StoryLevels/Level10/Guard"));
}

}  // namespace
}  // namespace game
