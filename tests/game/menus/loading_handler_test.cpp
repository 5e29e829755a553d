// The boot scene: the tutorial window on a fresh store until skipped, the menu 3 s later otherwise.

#include "game/menus/loading_handler.h"

#include "tests/game/SceneFixture.h"

namespace game {
namespace {

class BootTest : public testing::SceneFixture {};

TEST_F(BootTest, AFreshStoreShowsTheTutorialUntilSkipped) {
  Load("Boot");
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/TutorialWindow"));
  Advance(30);
  EXPECT_EQ(world_.GetSceneName(), "Boot");
  EXPECT_TRUE(Shown("Canvas/TutorialWindow"));

  Press("Canvas/TutorialWindow/SkipButton");
  EXPECT_EQ(Prefs().GetInt("Tutorial", -1), 1);
  Frames(1);
  EXPECT_EQ(world_.GetSceneName(), "Main_Scene");
}

TEST_F(BootTest, LaterStartsReachTheMenuAfterThreeSeconds) {
  Prefs().SetInt("Tutorial", 1);
  Load("Boot");
  Frames(1);  // the start, at t = 1/60
  EXPECT_FALSE(Shown("Canvas/TutorialWindow"));
  // The wait began at the first frame's time; it is over at that time + 3 s.
  Frames(179);
  EXPECT_EQ(world_.GetSceneName(), "Boot") << "at " << world_.GetTime();
  Frames(1);
  Frames(1);  // the load asked for in the last frame happens now
  EXPECT_EQ(world_.GetSceneName(), "Main_Scene") << "at " << world_.GetTime();
}

TEST_F(BootTest, BootIsTheFirstSceneOfTheBuild) {
  ASSERT_TRUE(world_.LoadSceneNow("0"));
  EXPECT_EQ(world_.GetSceneName(), "Boot");
  EXPECT_EQ(world_.GetSceneIndex(), 0);
}

}  // namespace
}  // namespace game
