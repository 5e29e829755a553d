// The complete and failed panels show their parts one by one, in scaled time from the moment the
// panel comes up: the result, the stars by the controller's count, the score, the buttons.

#include "game/missions/canvas_setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/missions/Failed_canvas_setting.h"
#include "game/missions/vGameController.h"
#include "tests/game/missions/PlayScene.h"

namespace game {
namespace {

class PanelRevealTest : public PlayScene {
 protected:
  /// Brings `panel` up and runs 12 s of frames; gives the frame, counted from the one that
  /// started the panel, at which each of `parts` first showed (-1: never).
  std::map<std::string, long> Reveal(const std::string& panel, const std::vector<std::string>& parts) {
    At(panel).SetActive(true);
    world_.Frame();  // the panel starts
    std::map<std::string, long> first;
    for (const std::string& part : parts) first[part] = Shown(panel + "/" + part) ? 0 : -1;
    for (long frame = 1; frame <= 12 * 60; ++frame) {
      world_.Frame();
      for (const std::string& part : parts) {
        if (first[part] < 0 && Shown(panel + "/" + part)) first[part] = frame;
      }
    }
    return first;
  }
  static long At60(double seconds) { return std::lround(seconds * 60); }
};

TEST_F(PanelRevealTest, TheCompletePanelRevealsTheStarsEarned) {
  const std::vector<std::string> parts = {
      "Result",         "Star1", "Star2", "Star3", "MComplete_Score", "CompleteHomeButton", "CompleteRateButton",
      "NextLevelButton"};
  struct Case {
    bool missionComplete;
    int stars;
    double star1, star2, star3, score;  // seconds; -1 never
  } cases[] = {
      {true, 1, 3.3, -1, -1, 4.8},   {true, 2, 3.3, 4.8, -1, 6.3},
      {true, 3, 3.3, 4.3, 5.3, 6.8}, {true, 0, -1, -1, -1, 4.8},  // no such count: no star, the rest as usual
      {false, 3, -1, -1, -1, 3.8},                                // no completion ran (the bonus countdown's panel)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "complete " << c.missionComplete << " stars " << c.stars);
    Play(1);
    vGameController::MissionComplete = c.missionComplete;
    vGameController::starsNumber = c.stars;
    auto first = Reveal("PlayHud/MComplete_canvas", parts);
    auto when = [](double s) { return s < 0 ? -1 : At60(s); };
    EXPECT_EQ(first["Result"], At60(2.3));
    EXPECT_EQ(first["Star1"], when(c.star1));
    EXPECT_EQ(first["Star2"], when(c.star2));
    EXPECT_EQ(first["Star3"], when(c.star3));
    EXPECT_EQ(first["MComplete_Score"], At60(c.score));
    EXPECT_EQ(first["CompleteHomeButton"], At60(c.score + 1.5));
    EXPECT_EQ(first["CompleteRateButton"], At60(c.score + 3.0));
    EXPECT_EQ(first["NextLevelButton"], At60(c.score + 4.0));
    EXPECT_FALSE(vGameController::MissionComplete);  // the stars are shown: the completion is spent
  }
}

TEST_F(PanelRevealTest, TheCompletionTimeShowsOnTimedLevelsOnly) {
  struct Case {
    int level;
    bool timed;
  } cases[] = {{5, true},  {25, true}, {11, true}, {31, true}, {17, true},
               {37, true}, {1, false}, {4, false}, {40, false}};
  for (const auto& [level, timed] : cases) {
    SCOPED_TRACE(level);
    Play(level);
    At("PlayHud/MComplete_canvas").SetActive(true);
    world_.Frame();
    EXPECT_EQ(Shown("PlayHud/MComplete_canvas/CompleteTimerText"), timed);
  }
}

TEST_F(PanelRevealTest, TheFailedPanelRevealsItsParts) {
  Play(1);
  auto first = Reveal("PlayHud/MFailed_canvas",
                      {"Result", "MFailed_Score", "FailedHomeButton", "FailedRateButton", "FailedRestartButton"});
  EXPECT_EQ(first["Result"], At60(2.3));
  EXPECT_EQ(first["MFailed_Score"], At60(3.8));
  EXPECT_EQ(first["FailedHomeButton"], At60(5.3));
  EXPECT_EQ(first["FailedRateButton"], At60(6.8));
  EXPECT_EQ(first["FailedRestartButton"], At60(7.8));
}

TEST_F(PanelRevealTest, TheRevealCountsScaledTime) {
  Play(1);
  vGameController::MissionComplete = true;
  vGameController::starsNumber = 3;
  At("PlayHud/MComplete_canvas").SetActive(true);
  world_.Frame();
  world_.SetTimeScale(0.5f);
  Advance(4.5);  // 2.25 s of game time
  EXPECT_FALSE(Shown("PlayHud/MComplete_canvas/Result"));
  Advance(0.2);
  EXPECT_TRUE(Shown("PlayHud/MComplete_canvas/Result"));
}

}  // namespace
}  // namespace game
