// The level-complete shortcut marks the level won and goes back to the first scene of the build.

#include "game/missions/missionComplete.h"

#include <gtest/gtest.h>

#include "tests/game/missions/PlayScene.h"

namespace game {
namespace {

class missionCompleteTest : public PlayScene {};

TEST_F(missionCompleteTest, TheLevelIsWonAndTheGameStartsOver) {
  Prefs().SetInt("Stars7", 1);
  Play(7);
  Component<missionComplete>("PlayHud/MComplete_canvas").LevelComplete();
  EXPECT_EQ(Prefs().GetInt("Level7"), 1);
  EXPECT_EQ(Prefs().GetInt("Stars7"), 1);
  world_.Frame();
  ASSERT_EQ(requested_.size(), 1u);
  EXPECT_EQ(world_.GetSceneName(), "Boot");
}

}  // namespace
}  // namespace game
