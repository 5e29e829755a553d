// The level-selection scene as the player meets it: the mode chooser, which icons open, the
// pulsing and blinking next level, the stars, and the progression steps.

#include "game/missions/LevelManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/missions/LevelManagerFunctions.h"
#include "tests/game/missions/MissionScenes.h"

namespace game {
namespace {

// Fills the prefs, loads the level-selection scene and reads the result off the icons, which are
// found by path. Levels 1 to 20 belong to mode 1 and 21 to 40 to mode 2; choosing a mode, by
// button or through level_selection, is what settles which icons are open and which one is
// highlighted. A scene change is only asked for by the code under test and carried out in a
// following frame, so the tests step a frame before they compare requested_.
// LevelManager::levelMode is static and outlives both scene and test.
class LevelManagerTest : public MissionScenes {
 protected:
  LevelManager& Manager() { return Component<LevelManager>("LevelManager"); }

  static std::string Icon(int level) { return "Canvas/Grid/Level" + std::to_string(level); }
  // Reads the lock's own flag and not its state in the hierarchy, so the answer does not depend on
  // whether the icon's grid is showing.
  bool Open(int level) { return !At(Icon(level) + "/Lock").IsActiveSelf(); }
  bool Pulsing(int level) { return Component<engine::Animator>(Icon(level)).IsEnabled(); }
  // Blinking is told by the material alone; it is separate from the pulse, which is the icon's
  // animator being enabled.
  bool Blinking(int level) {
    return Component<engine::Image>(Icon(level)).material.path == "materials/ButtonBlink.json";
  }
  // Counts through Shown, so stars under a hidden icon count as none: call it only while the
  // level's icon is visible.
  int StarsShown(int level) {
    int n = 0;
    for (int s = 1; s <= 3; ++s) n += Shown(Icon(level) + "/Star" + std::to_string(s)) ? 1 : 0;
    return n;
  }
  std::vector<int> OpenLevels(int first, int last) {
    std::vector<int> open;
    for (int n = first; n <= last; ++n) {
      if (Open(n)) open.push_back(n);
    }
    return open;
  }
  // Goes through the icons of both modes, so a pulse left on in the mode that is not shown is
  // caught too.
  std::vector<int> PulsingLevels() {
    std::vector<int> pulsing;
    for (int n = 1; n <= 40; ++n) {
      if (Pulsing(n)) pulsing.push_back(n);
    }
    return pulsing;
  }
};

TEST_F(LevelManagerTest, AFreshStoreShowsTheChooserAndOpensOnlyTheFirstLevelOfEachMode) {
  engine::LogCapture log;
  Load("LevelSelection");
  EXPECT_TRUE(Shown("Canvas/level_selection_scrn"));
  EXPECT_EQ(Manager().TotalNumberOfLevels, 40);
  EXPECT_EQ(LevelManager::levelMode, 0);
  for (int n = 1; n <= 40; ++n) EXPECT_EQ(StarsShown(n), 0) << n;

  Press("Canvas/level_selection_scrn/Mode1Button");
  EXPECT_FALSE(Shown("Canvas/level_selection_scrn"));
  EXPECT_EQ(LevelManager::levelMode, 1);
  EXPECT_EQ(Prefs().GetInt("LevelSelectionAns"), 1);
  EXPECT_TRUE(Shown(Icon(1)));
  EXPECT_FALSE(Shown(Icon(21)));
  EXPECT_EQ(OpenLevels(1, 20), std::vector<int>{1});
  EXPECT_EQ(PulsingLevels(), std::vector<int>{1});
  EXPECT_TRUE(Blinking(1));
  EXPECT_FALSE(Blinking(2));

  // Returns to the chooser within the same scene, so the second mode is opened on icons the first
  // has already worked on.
  Manager().Back();
  EXPECT_TRUE(Shown("Canvas/level_selection_scrn"));
  Press("Canvas/level_selection_scrn/Mode2Button");
  EXPECT_FALSE(Shown(Icon(1)));
  EXPECT_TRUE(Shown(Icon(40)));
  EXPECT_EQ(OpenLevels(21, 40), std::vector<int>{21});
  EXPECT_TRUE(Pulsing(21));
  EXPECT_TRUE(Blinking(21));
  Advance(1);  // the pulse plays
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LevelManagerTest, TheLevelAfterTheHighestWonPulsesAndTheOneBeforeStops) {
  for (int n = 1; n <= 3; ++n) Prefs().SetInt("Level" + std::to_string(n), 1);
  Load("LevelSelection");
  // As if level 3 had pulsed before: the check must switch it off.
  Component<engine::Animator>(Icon(3)).SetEnabled(true);
  Manager().level_selection(1);
  EXPECT_EQ(OpenLevels(1, 20), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(PulsingLevels(), std::vector<int>{4});
  EXPECT_TRUE(Blinking(4));
  EXPECT_FALSE(Blinking(3));
  // With levels 1 to 3 won the value is 3, one less than the number of the highlighted level.
  EXPECT_EQ(Manager().NextLevel1, 3);
}

// A level is open if it was won or if it follows the highest one won in its mode. With 2 and 5
// won, 2, 5 and 6 open: 3 stays locked although 2 was won, and so does level 1. The first level
// opens unwon only when its mode has no win at all, as in the case of mode 2 with just 1, 2 and 3
// won.
TEST_F(LevelManagerTest, WinningOutOfOrderOpensOnlyTheOneAfterTheHighest) {
  struct Case {
    std::vector<int> won;
    int mode;
    std::vector<int> open;
    std::vector<int> pulsing;
  } cases[] = {
      {{20}, 1, {20}, {}},  // the last of mode 1 won: nothing highlighted, level 1 keeps its lock
      {{2, 5}, 1, {2, 5, 6}, {6}}, {{21, 23}, 2, {21, 23, 24}, {24}},
      {{40}, 2, {40}, {}},         {{1, 2, 3}, 2, {21}, {21}},  // the other mode's progress opens nothing here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", " << c.won.size() << " won, first " << c.won[0]);
    // A new store for each case, put in before the wins are written and the scene is loaded;
    // otherwise the wins of earlier cases would add up.
    world_.SetPrefs(std::make_unique<engine::MemoryPrefStore>());
    for (int n : c.won) Prefs().SetInt("Level" + std::to_string(n), 1);
    Load("LevelSelection");
    Manager().level_selection(c.mode);
    int first = c.mode == 1 ? 1 : 21;
    EXPECT_EQ(OpenLevels(first, first + 19), c.open);
    EXPECT_EQ(PulsingLevels(), c.pulsing);
  }
}

TEST_F(LevelManagerTest, StarsOutsideOneToThreeShowNone) {
  const int stored[] = {0, 1, 2, 3, 4, -1, 100};
  const int shown[] = {0, 1, 2, 3, 0, 0, 0};
  // Levels 30 to 36 take the seven values in turn. Those out of range are not clamped: level 34
  // stores 4 and shows no star, not three.
  for (int i = 0; i < 7; ++i) Prefs().SetInt("Stars" + std::to_string(i + 30), stored[i]);
  Load("LevelSelection");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(StarsShown(i + 30), shown[i]) << "stored " << stored[i];
  // Level 29 has no stars key at all, which must look the same as a stored 0.
  EXPECT_EQ(StarsShown(29), 0);
}

TEST_F(LevelManagerTest, ALockedIconDoesNothingAnOpenOneStartsTheLevel) {
  Load("LevelSelection");
  Manager().level_selection(1);
  Press(Icon(2));  // locked: the button is still there, it just does nothing
  world_.Frame();
  EXPECT_FALSE(Prefs().HasKey("CurrentLevel"));
  EXPECT_TRUE(requested_.empty());
  EXPECT_EQ(world_.GetSceneName(), "LevelSelection");

  // This entry is called directly, past the button, and must check the lock by itself; the default
  // of -1 shows that no level was stored.
  Manager().MadClickWeak(2);
  EXPECT_EQ(Prefs().GetInt("CurrentLevel", -1), -1);

  Press(Icon(1));
  EXPECT_EQ(Prefs().GetInt("CurrentLevel"), 1);
  world_.Frame();
  // The level goes through its loading screen, which the fixture's loader replaces by GamePlay;
  // that is why the scene's name differs from the name requested.
  EXPECT_EQ(requested_, std::vector<std::string>{"Loading"});
  EXPECT_EQ(world_.GetSceneName(), "GamePlay");
}

TEST_F(LevelManagerTest, TheWeakEntryStoresTheLevelAndLoadsAfterItsPanel) {
  Load("LevelSelection");
  Manager().level_selection(1);
  Manager().MadClickWeak(1);
  // The weak entry only stores the level. The load is left to levelweakpanelShow, so the frame
  // that follows must request nothing.
  EXPECT_EQ(Prefs().GetInt("CurrentLevel"), 1);
  world_.Frame();
  EXPECT_TRUE(requested_.empty());

  Manager().levelweakpanelShow();
  // 3.29 s round to 197 frames and the next 0.02 s to one more: 198 / 60 = 3.3 s, the panel's
  // wait. The extra frame afterwards carries out the load.
  Advance(3.29);
  EXPECT_TRUE(requested_.empty());
  Advance(0.02);
  world_.Frame();
  EXPECT_EQ(requested_, std::vector<std::string>{"Loading"});
}

TEST_F(LevelManagerTest, ResetClearsOnlyTheShownMode) {
  for (int n = 1; n <= 40; ++n) {
    Prefs().SetInt("Level" + std::to_string(n), 1);
    Prefs().SetInt("Stars" + std::to_string(n), 2);
  }
  Load("LevelSelection");
  Manager().level_selection(2);
  Manager().Reset();
  for (int n = 1; n <= 20; ++n) {
    EXPECT_EQ(Prefs().GetInt("Level" + std::to_string(n)), 1) << n;
    EXPECT_EQ(Prefs().GetInt("Stars" + std::to_string(n)), 2) << n;
  }
  for (int n = 21; n <= 40; ++n) {
    // Reading 0 where the default is -1 means that Reset writes zeros and does not remove the
    // keys.
    EXPECT_EQ(Prefs().GetInt("Level" + std::to_string(n), -1), 0) << n;
    EXPECT_EQ(Prefs().GetInt("Stars" + std::to_string(n), -1), 0) << n;
  }
  world_.Frame();
  EXPECT_EQ(requested_, std::vector<std::string>{"LoadingLevelManager"});
}

TEST_F(LevelManagerTest, ReturningFromPlayLandsOnTheModePlayedOnce) {
  // LevelAns holds the mode to come back to, or 0 for the chooser, and LevelSelectionAns the mode
  // last chosen. Only when the two agree is the grid opened and LevelAns set back to 0.
  struct Case {
    int levelAns, selectionAns;
    bool chooser;
    int mode, levelAnsAfter;
  } cases[] = {
      {0, 2, true, 0, 0},   // from the shop: the chooser
      {2, 2, false, 2, 0},  // next level in mode 2: its grid, the intent consumed
      {1, 1, false, 1, 0},
      {2, 1, false, 0, 2},  // they disagree: no mode is chosen and the intent stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "LevelAns " << c.levelAns << ", LevelSelectionAns " << c.selectionAns);
    // The static mode would carry over from the case before, and two of the cases expect it to be
    // still 0.
    LevelManager::levelMode = 0;
    Prefs().SetInt("LevelAns", c.levelAns);
    Prefs().SetInt("LevelSelectionAns", c.selectionAns);
    Load("LevelSelection");
    world_.Frame();
    EXPECT_EQ(Shown("Canvas/level_selection_scrn"), c.chooser);
    EXPECT_EQ(LevelManager::levelMode, c.mode);
    EXPECT_EQ(Prefs().GetInt("LevelAns"), c.levelAnsAfter);
  }
}

TEST_F(LevelManagerTest, ProgressionMarksLevelsAndGoesBackToSelection) {
  Load("LevelSelection");
  Prefs().SetInt("CurrentLevel", 7);
  // Marks the level named by CurrentLevel, here 7, and leaves level 8 alone; opening that one is
  // the job of NextLevelOpen.
  LevelManager::LevelCompleted(Prefs());
  EXPECT_EQ(Prefs().GetInt("Level7"), 1);
  EXPECT_EQ(Prefs().GetInt("Level8", -1), -1);
  world_.Frame();
  EXPECT_TRUE(requested_.empty());  // completing loads nothing

  // Moves CurrentLevel from 7 to 8, stores 1 for Level8 and asks for the selection scene again.
  Manager().NextLevelOpen();
  EXPECT_EQ(Prefs().GetInt("CurrentLevel"), 8);
  EXPECT_EQ(Prefs().GetInt("Level8"), 1);
  world_.Frame();
  EXPECT_EQ(requested_, std::vector<std::string>{"LoadingLevelManager"});

  // The twin for scenes without a LevelManager does the same.
  requested_.clear();
  engine::GameObject& holder = world_.CreateObject("Next");
  // Carries on from the 8 just stored, so CurrentLevel becomes 9.
  holder.AddComponent<LevelManagerFunctions>().NextLevelOpen();
  EXPECT_EQ(Prefs().GetInt("CurrentLevel"), 9);
  EXPECT_EQ(Prefs().GetInt("Level9"), 1);
  world_.Frame();
  EXPECT_EQ(requested_, std::vector<std::string>{"LoadingLevelManager"});
}

TEST_F(LevelManagerTest, BackToModesLeavesForTheShop) {
  Load("LevelSelection");
  Press("Canvas/level_selection_scrn/Back_levelMode");
  world_.Frame();
  ASSERT_FALSE(requested_.empty());
  // The fixture's loader records this scene but refuses to build it, so the request is all there
  // is to check.
  EXPECT_EQ(requested_[0], "LoadingInapp");
}

TEST_F(LevelManagerTest, AnIconPastTheListIsAContainedSceneFault) {
  engine::LogCapture log;
  Load("LevelSelection");
  // Run under the world's guard, so the fault ends up in the log instead of ending the test. Level
  // numbers start at 1 and the list at 0, so level 41 asks for index 40, one past the last.
  world_.GuardAction("button", [&] { Manager().MadClick(41); });
  EXPECT_TRUE(log.Contains("index 40 is outside MadIcons", engine::LogLevel::Error));
  world_.Frame();
  // The fault comes before anything is stored, so no impossible level is left as the current one.
  EXPECT_EQ(Prefs().GetInt("CurrentLevel", -1), -1);
  EXPECT_EQ(world_.GetSceneName(), "LevelSelection");
}

}  // namespace
}  // namespace game
