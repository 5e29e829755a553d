// The story interlude on the play scene's story level 10 (a story at 3 kills): the controls go
// at the exact count, the panel 2 s later, the text typed with a tick, and the continue button
// brings the controls and the second group of enemies.

#include "game/missions/Story.h"

#include <gtest/gtest.h>

#include "game/forms/Transformation.h"
#include "game/missions/vGameController.h"
#include "tests/game/missions/PlayScene.h"

namespace game {
namespace {

constexpr const char* kText =
    "A message from the workshop: the robots you beat were only scouts. Their squad is coming for you. Hold on!";

class StoryTest : public PlayScene {
 protected:
  /// Level 10 in play, in form `form` with that form's controls up.
  void PlayIn(int form) {
    Play(10);
    StartPlaying();
    Transformation::vehicleNumber = form;
    const char* controls[] = {"", "Canvas/CarInput", "Canvas/BeeInput", "Canvas/BikeInput"};
    if (form != 0) At(controls[form]).SetActive(true);
    At("Canvas/CarFireButton").SetActive(form == 1);
    At("Canvas/BeeFireButton").SetActive(form == 2);
  }
  Story& TheStory() { return Component<Story>("StoryLevels/Level10"); }
  int Ticks() { return Component<engine::AudioSource>("PlayHud/Story_Canvas").PlayCount(); }
};

TEST_F(StoryTest, TheThirdKillTakesTheControlsAndThePanelComesTwoSecondsLaterInAnyForm) {
  struct Case {
    int form;
    const char* hidden[2];  // the form's controls the story hides
  } cases[] = {{0, {"Canvas/RobotInput", nullptr}},
               {1, {"Canvas/CarFireButton", "Canvas/CarInput"}},
               {2, {"Canvas/BeeFireButton", "Canvas/BeeInput"}},
               {3, {"Canvas/BikeInput", nullptr}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    PlayIn(c.form);
    KillUpTo(2);
    EXPECT_TRUE(Shown("PlayHud/Mobile_Buttons"));
    EXPECT_FALSE(TheStory().check);
    KillUpTo(3);
    EXPECT_TRUE(TheStory().check);
    EXPECT_FALSE(Shown("PlayHud/Mobile_Buttons"));
    EXPECT_TRUE(JoysticksOff());
    for (const char* hidden : c.hidden) {
      if (hidden) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
      }
    }
    Advance(1.98);
    EXPECT_FALSE(Shown("PlayHud/Story_Canvas"));
    Advance(0.02);
    EXPECT_TRUE(Shown("PlayHud/Story_Canvas"));
  }
}

TEST_F(StoryTest, KillsThatJumpOverTheCountShowNoStory) {
  PlayIn(0);
  KillUpTo(2);
  KillCounter::kill = 4;  // two deaths in one frame
  Advance(5);
  EXPECT_FALSE(TheStory().check);
  EXPECT_FALSE(Shown("PlayHud/Story_Canvas"));
  EXPECT_TRUE(Shown("PlayHud/Mobile_Buttons"));
}

TEST_F(StoryTest, TheTextIsTypedLetterByLetterWithATick) {
  PlayIn(0);
  KillUpTo(3);
  Advance(2);
  ASSERT_TRUE(Shown("PlayHud/Story_Canvas"));
  EXPECT_EQ(Text("PlayHud/Story_Canvas/story_statement_text"), "A");
  EXPECT_EQ(Ticks(), 1);
  Advance(0.05 * 9);  // 0.05 s a letter
  EXPECT_EQ(Text("PlayHud/Story_Canvas/story_statement_text"), "A message ");
  Advance(10);
  EXPECT_EQ(Text("PlayHud/Story_Canvas/story_statement_text"), kText);
  EXPECT_EQ(Ticks(), static_cast<int>(std::string(kText).size()));
}

TEST_F(StoryTest, AStoryAfterOneWasDismissedTypesSilentlyOnAnEmptyPanel) {
  PlayIn(0);
  At("PlayHud/Story_Canvas/story_statement_text").GetComponent<engine::Text>()->text = "the last story's text";
  vGameController::ContinueAfterStory = true;  // a story of this level was dismissed already
  KillUpTo(3);
  Advance(12);
  EXPECT_EQ(Text("PlayHud/Story_Canvas/story_statement_text"), kText);
  EXPECT_EQ(Ticks(), 0);
}

TEST_F(StoryTest, ContinueReleasesTheSecondGroupAndTheJoysticksComeBackOnFootAndInTheBee) {
  for (int form : {0, 1, 2, 3}) {
    SCOPED_TRACE(form);
    PlayIn(form);
    KillUpTo(3);
    Advance(10);
    EXPECT_FALSE(Shown("StoryLevels/Level10/SecondGroup"));  // only the button releases them
    Press("PlayHud/Story_Canvas/StoryContinue");
    world_.Frame();
    EXPECT_FALSE(Shown("PlayHud/Story_Canvas"));
    EXPECT_TRUE(Shown("StoryLevels/Level10/SecondGroup/Enemy4"));
    EXPECT_TRUE(Shown("PlayHud/Mobile_Buttons"));
    EXPECT_FALSE(TheStory().conditiion_checker);
    if (form == 0) {
      EXPECT_TRUE(Shown("Canvas/RobotInput"));
    }
    if (form == 0 || form == 2) {  // the Bee flies on them
      EXPECT_TRUE(JoysticksOn());
    } else {
      EXPECT_TRUE(JoysticksOff());
    }
  }
}

TEST_F(StoryTest, TheStoryHappensOnceALevel) {
  PlayIn(0);
  KillUpTo(3);
  Advance(8);
  Press("PlayHud/Story_Canvas/StoryContinue");
  world_.Frame();
  KillCounter::kill = 2;  // the count passes the story's number again: nothing more happens
  world_.Frame();
  KillCounter::kill = 3;
  Advance(3);
  EXPECT_FALSE(Shown("PlayHud/Story_Canvas"));
  EXPECT_TRUE(Shown("PlayHud/Mobile_Buttons"));
}

}  // namespace
}  // namespace game
