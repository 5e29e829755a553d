// The play controller on the real play scene: a level's start, its cut-scene, play, the win and
// the loss with their stars and coins, the pause panel and the buttons that leave the level.

#include "game/missions/vGameController.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/enemies/KillCounter.h"
#include "game/forms/level_setting.h"
#include "game/menus/StoreLinks.h"
#include "game/missions/LevelManager.h"
#include "game/missions/Pick_Bonus.h"
#include "game/missions/Story.h"
#include "platform/core/Collider.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "tests/game/missions/MissionScenes.h"

namespace game {

namespace {

using engine::ThirdPersonCharacter;

// Plays levels in the whole GamePlay scene and judges the controller by what is on screen and what
// lands in the store. Play stores the level and robot and loads the scene, StartPlaying goes
// through the skip button and the briefing, and Kill raises the shared kill count until the
// controller sees its target. The kill count, the form, the mode and the controller's flags are
// static, so loading a scene does not by itself reset them, and tests that run several cases set
// them again where an earlier case matters. Timings are checked in pairs, just before and just
// after something is due.
class vGameControllerTest : public MissionScenes {
 protected:
  /// The play scene on `level` with robot `robot`, after its first frame.
  void Play(int level, int robot = 0) {
    // Both keys must be stored before the load, because the controller reads them when it starts.
    // Levels count from 1 and robots from 0, so Play(3, 2) brings up Level3 and Robot3.
    Prefs().SetInt("CurrentLevel", level);
    Prefs().SetInt("CurrentItemInPlay", robot);
    Load("GamePlay");
  }
  vGameController& Controller() { return Component<vGameController>("PlayHud"); }
  ThirdPersonCharacter& Health(const std::string& path) { return Component<ThirdPersonCharacter>(path); }
  std::string Text(const std::string& path) { return Component<engine::Text>(path).text; }

  /// Skips the cut-scene, lets the briefing type out and presses its start button.
  void StartPlaying() {
    // The skip button first appears 4 s into the cut-scene, so it cannot be pressed sooner.
    Advance(4);
    Press("PlayHud/cutsceneskipbtnNew");
    Advance(6);
    Press("PlayHud/Instruction_Pannel/StartBtn");
    world_.Frame();
  }

  /// Kills made one a frame, as enemies dying one after another would.
  void Kill(int count) {
    // A frame after each kill lets the controller see every value of the count. A win needs the
    // exact number, so adding several kills at once could step over it.
    for (int i = 0; i < count; ++i) {
      ++KillCounter::kill;
      world_.Frame();
    }
  }
};

TEST_F(vGameControllerTest, TimeReadsAsMinutesAndSecondsWithHoursOnlyWhenThereAreAny) {
  // Fractions are cut and not rounded (59.99 gives 00:59), the hours appear from 3600 on, and a
  // negative time reads as zero. 3661 is 3600 + 60 + 1, which gives 01:01:01.
  struct Case {
    float t;
    const char* text;
  } cases[] = {{75.4f, "01:15"},   {0, "00:00"},        {9, "00:09"},    {59.99f, "00:59"},
               {60, "01:00"},      {600, "10:00"},      {3599, "59:59"}, {3600, "01:00:00"},
               {3661, "01:01:01"}, {36000, "10:00:00"}, {-3, "00:00"}};
  for (const Case& c : cases) EXPECT_EQ(vGameController::convertToHHMMSS(c.t), c.text) << c.t;
}

TEST_F(vGameControllerTest, StartTakesTheLevelAndTheRobotFromTheStore) {
  // Leftovers as an earlier level would leave them, so that the checks below prove a reset and not
  // just a default value.
  KillCounter::kill = 9;
  vGameController::Check_MFailed = true;
  vGameController::Active_Enemies = vGameController::ContinueAfterStory = true;
  // The capture opens before the load so that errors logged while the scene starts are counted
  // too.
  engine::LogCapture log;
  Play(3, 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(KillCounter::kill, 0);
  EXPECT_FALSE(vGameController::Check_MFailed);
  EXPECT_FALSE(vGameController::Active_Enemies);
  EXPECT_FALSE(vGameController::ContinueAfterStory);
  EXPECT_TRUE(Shown("Missions/Levels/Level3"));
  EXPECT_FALSE(Shown("Missions/Levels/Level2"));
  EXPECT_TRUE(Shown("Missions/Cutscenes/Cutscene3"));
  // Robot 2 is the third one, and its profile picture, car and bike are the third of their lists
  // as well.
  EXPECT_TRUE(Shown("Robots/Robot3"));
  EXPECT_TRUE(Shown("PlayHud/Healthshowing/Player_Profile3"));
  EXPECT_FALSE(Shown("PlayHud/Healthshowing/Player_Profile1"));
  EXPECT_EQ(Controller().car.get(), &At("Vehicles/Car3"));
  EXPECT_EQ(Controller().bike.get(), &At("Vehicles/Bike3"));
  EXPECT_EQ(Controller().Current_Player.get(), &At("Robots/Robot3"));
  EXPECT_FALSE(Shown("PlayHud/Pause_Btn"));
  EXPECT_FALSE(Shown("PlayHud/Mobile_Buttons"));
  EXPECT_FALSE(Component<engine::Image>("Canvas/JoystickLeft").IsEnabled());
  EXPECT_FALSE(Component<engine::AudioSource>("Missions/LevelMusic").IsPlaying());
  // level_setting published the level's target, which the screen shows.
  EXPECT_EQ(vGameController::LevelEnemies, 7);
  EXPECT_EQ(Text("PlayHud/KillShill/TotalEnemiesInLevel"), "7");
  world_.Frame();  // enemies left are counted before the target is copied in a frame
  EXPECT_EQ(Text("PlayHud/KillShill/EnemyLeft"), "7");
}

TEST_F(vGameControllerTest, TheModeChoosesPunchOrFire) {
  // Mode 0 is neither of the two modes and falls to the fire button, as mode 2 does.
  for (int mode : {1, 2, 0}) {
    SCOPED_TRACE(mode);
    LevelManager::levelMode = mode;
    Play(1);
    EXPECT_EQ(Shown("Canvas/RobotInput/player_punch_btn"), false);  // the group waits for play
    // Shown depends on the parents too, so it is false while the button's group is off.
    // IsActiveSelf reads the button's own switch, which already carries the choice made at the
    // start.
    EXPECT_EQ(At("Canvas/RobotInput/player_punch_btn").IsActiveSelf(), mode == 1);
    EXPECT_EQ(At("Canvas/RobotInput/player_fire_btn").IsActiveSelf(), mode != 1);
  }
}

TEST_F(vGameControllerTest, TheWeakEnemyHintShowsForWeakRobotsOnTheirLevels) {
  struct Case {
    int level, robot;
    bool hint;
  } cases[] = {{6, 0, true}, {6, 1, false}, {15, 0, true}, {15, 1, true}, {15, 2, false}, {7, 0, false}};
  // On level 6 the hint is for robot 0 but not robot 1, on level 15 for robots 0 and 1 but not
  // robot 2, and level 7 has none even for robot 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " robot " << c.robot);
    Play(c.level, c.robot);
    EXPECT_EQ(Shown("PlayHud/weakEnemyPanel"), c.hint);
  }
}

TEST_F(vGameControllerTest, TheCutSceneEndsAfterTwentyOneAndAHalfSeconds) {
  Play(1);
  Advance(3.98);
  EXPECT_FALSE(Shown("PlayHud/cutsceneskipbtnNew"));
  Advance(0.02);
  EXPECT_TRUE(Shown("PlayHud/cutsceneskipbtnNew"));
  // Four seconds are already spent, so this brings the cut-scene to 21.48 s, a little over one
  // frame short of its end at 21.5 s.
  Advance(21.48 - 4);
  EXPECT_FALSE(Shown("PlayHud/Instruction_Pannel"));
  EXPECT_TRUE(Shown("Missions/cutscenecamera"));
  Advance(0.02);
  EXPECT_TRUE(Shown("PlayHud/Instruction_Pannel"));
  EXPECT_FALSE(Shown("Missions/cutscenecamera"));
  EXPECT_FALSE(Shown("PlayHud/cutsceneskipbtnNew"));
  EXPECT_FALSE(Shown("Missions/Cutscenes/Cutscene1"));
  EXPECT_TRUE(Shown("Cameras/RobotCamera"));
  EXPECT_TRUE(Shown("PlayHud/Pause_Btn"));
}

TEST_F(vGameControllerTest, SkippingEndsTheCutSceneAtOnceAndForGood) {
  Play(2);
  Advance(5);
  Press("PlayHud/cutsceneskipbtnNew");
  EXPECT_TRUE(Controller().skipCutscene);
  EXPECT_TRUE(Shown("PlayHud/Instruction_Pannel"));
  EXPECT_FALSE(Shown("Missions/Cutscenes/Cutscene2"));
  EXPECT_FALSE(Shown("Missions/cutscenecamera"));
  EXPECT_FALSE(Shown("PlayHud/cutsceneskipbtnNew"));
  EXPECT_TRUE(Shown("PlayHud/Pause_Btn"));
  // With the 5 s before the skip and the 8 s below, the time comes to 23 s, past the moment at
  // which the cut-scene would have ended unskipped.
  Advance(10);
  Press("PlayHud/Instruction_Pannel/StartBtn");
  // The cut-scene's own end, at 21.5 s, must not bring the briefing back.
  Advance(8);
  EXPECT_FALSE(Shown("PlayHud/Instruction_Pannel"));
}

TEST_F(vGameControllerTest, StartingPlayShowsTheControlsAndOneMissionIcon) {
  // The timed rows come in pairs twenty levels apart (5 and 25, 11 and 31, 17 and 37), and both
  // levels of a pair show the same icon.
  struct Case {
    int level;
    const char* icon;
    bool timed;
  } cases[] = {{1, "EnemyIcon", false},     {5, "YellowCarIcon", true}, {25, "YellowCarIcon", true},
               {11, "RedCarIcon", true},    {31, "RedCarIcon", true},   {17, "AmbulanceIcon", true},
               {37, "AmbulanceIcon", true}, {4, "CoinIcon", false},     {35, "CoinIcon", false},
               {40, "EnemyIcon", false}};
  const char* icons[] = {"YellowCarIcon", "RedCarIcon", "AmbulanceIcon", "EnemyIcon", "CoinIcon"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // A timed level leaves the static form at 1, the car, so every case is put back to the robot
    // before it loads.
    Transformation::vehicleNumber = 0;
    Play(c.level);
    StartPlaying();
    EXPECT_TRUE(Component<engine::AudioSource>("Missions/LevelMusic").IsPlaying());
    EXPECT_TRUE(Shown("PlayHud/Mini_Map"));
    EXPECT_TRUE(Shown("PlayHud/Mobile_Buttons"));
    // Timed levels begin in the car, which is driven without joysticks, so the check is waived for
    // them.
    EXPECT_TRUE(Component<engine::Image>("Canvas/JoystickLeft").IsEnabled() || c.timed);
    // All five icons are asked about, so a row fails for a second icon on screen as well as for a
    // missing one.
    for (const char* icon : icons) {
      EXPECT_EQ(Shown(std::string("PlayHud/MissionIcons/") + icon), std::string(icon) == c.icon) << icon;
    }
    // The bonus countdown belongs to the coin levels and is separate from the clock of the timed
    // ones.
    EXPECT_EQ(Shown("PlayHud/BonusMissionTimer"), std::string(c.icon) == "CoinIcon");
    EXPECT_EQ(Shown("PlayHud/TimerImage"), c.timed);
    EXPECT_EQ(vGameController::Time_Runnig, c.timed);
    EXPECT_EQ(Transformation::vehicleNumber, c.timed ? 1 : 0);  // timed levels start in the car
  }
}

TEST_F(vGameControllerTest, TheClockRunsOnlyOnTimedLevelsAndAnEarlierOneDoesNotCarryOver) {
  Play(5);
  StartPlaying();
  Advance(75.4);
  EXPECT_EQ(Text("PlayHud/TimerImage/TimerText"), "01:15");
  Play(6);  // Time_Runnig was left on by level 5
  // Thirty seconds run past the cut-scene's end at 21.5 s into the briefing, and still nothing may
  // be added to the clock.
  Advance(30);
  EXPECT_FLOAT_EQ(Controller().StartTime, 0);
  EXPECT_EQ(Text("PlayHud/TimerImage/TimerText"), "00:00");
}

TEST_F(vGameControllerTest, OnlyTheExactKillCountWins) {
  Play(1);  // 5 enemies
  StartPlaying();
  Kill(4);
  EXPECT_FALSE(Shown("PlayHud/MCompleteImage"));
  EXPECT_EQ(Text("PlayHud/KillShill/EnemyLeft"), "1");
  // The count goes from 4 to 6 without a frame at 5. The controller compares for equality, so the
  // win is missed for good.
  KillCounter::kill += 2;  // two deaths in one frame jump past the target
  // Ten seconds outlast the 5 s between a win and its panel, so a late win would be caught too.
  Advance(10);
  EXPECT_FALSE(Shown("PlayHud/MCompleteImage"));
  EXPECT_FALSE(Shown("PlayHud/MComplete_canvas"));
  EXPECT_FALSE(vGameController::Check_MFailed);
  EXPECT_FALSE(Prefs().HasKey("Level1"));
}

TEST_F(vGameControllerTest, ALevelWithNoEnemiesIsWonOnTheFirstFrame) {
  Prefs().SetInt("CurrentLevel", 9);
  // The scene is loaded here without Play, which would run the first frame as well. The target has
  // to become 0 before that frame, in which 0 kills then equal 0 enemies.
  ASSERT_TRUE(world_.LoadSceneNow("GamePlay"));
  Component<level_setting>("Missions/Levels/Level9").enemies = 0;
  world_.Frame();
  EXPECT_TRUE(Shown("PlayHud/MCompleteImage"));
  EXPECT_TRUE(vGameController::MissionComplete);
  EXPECT_TRUE(vGameController::Check_MFailed);
  EXPECT_EQ(Text("PlayHud/MComplete_canvas/MComplete_Score"), "0");
}

TEST_F(vGameControllerTest, TheCompleteSequenceShowsThePanelFiveSecondsLaterAndPaysTheKills) {
  Prefs().SetInt("Score", 40);
  Play(1);
  StartPlaying();
  // Counted from the winning frame, the banner goes at 2 s, the win is stored and the robot cheers
  // at 3 s, and the panel and the coins come at 5 s. Five kills at 100 each make 500, which takes
  // the score from 40 to 540.
  Kill(5);
  EXPECT_TRUE(Shown("PlayHud/MCompleteImage"));
  EXPECT_EQ(Text("PlayHud/MComplete_canvas/MComplete_Score"), "500");
  EXPECT_FALSE(Shown("PlayHud/KillShill"));
  EXPECT_FALSE(Shown("PlayHud/Pause_Btn"));
  EXPECT_FALSE(Shown("PlayHud/Mobile_Buttons"));
  EXPECT_FALSE(Shown("PlayHud/Mini_Map"));
  EXPECT_FALSE(Component<engine::Image>("PlayHud/Healthshowing/Health_Bar_Front").IsEnabled());
  // The vehicles are held still by the win even though the player is on foot: their motion factors
  // drop to 0.
  EXPECT_EQ(Component<engine::Rigidbody>("Vehicles/Car1").linearFactor.x, 0);
  EXPECT_EQ(Component<engine::Rigidbody>("Vehicles/Bee").angularFactor.y, 0);
  // The stars are stored on the winning frame itself, ahead of the level's own mark at 3 s and the
  // coins at 5 s. Health is still full, which gives three.
  EXPECT_EQ(Prefs().GetInt("Stars1"), 3);
  EXPECT_EQ(vGameController::starsNumber, 3);

  Advance(1.98);
  EXPECT_TRUE(Shown("PlayHud/MCompleteImage"));
  Advance(0.02);
  EXPECT_FALSE(Shown("PlayHud/MCompleteImage"));
  EXPECT_TRUE(Shown("Missions/CompleteParticles/CompleteParticle2"));
  EXPECT_FALSE(Prefs().HasKey("Level1"));
  Advance(1);
  EXPECT_EQ(Prefs().GetInt("Level1"), 1);
  EXPECT_EQ(Component<engine::Animator>("Robots/Robot1").CurrentState(), "Victory2");
  EXPECT_FALSE(Shown("Missions/CompleteParticles/CompleteParticle1"));  // the robot form's effect goes
  EXPECT_TRUE(Shown("Missions/CompleteParticles/CompleteParticle2"));
  Advance(1.98);
  EXPECT_FALSE(Shown("PlayHud/MComplete_canvas"));
  EXPECT_EQ(Prefs().GetInt("Score"), 40);
  Advance(0.02);
  EXPECT_TRUE(Shown("PlayHud/MComplete_canvas"));
  EXPECT_EQ(Prefs().GetInt("Score"), 540);
  Advance(5);
  EXPECT_EQ(Prefs().GetInt("Score"), 540);  // paid once
}

// Three celebration effects, four forms: a win on the bike has no effect of its own to put out
// and still ends on the panel with the kills paid.
TEST_F(vGameControllerTest, AWinInEveryFormShowsTheCompletePanelAndPays) {
  // The switch time is how long the change into that form is given before the kills start; the
  // robot needs none.
  struct Case {
    const char* button;
    double switchTime;
    int form;
  } cases[] = {{nullptr, 0, 0},
               {"Canvas/RobotInput/CarButton", 1.6, 1},
               {"Canvas/RobotInput/BeeButton", 1.2, 2},
               {"Canvas/RobotInput/BikeButton", 1.4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // The case before has left its win in the store, with 540 coins and Level1 at 1, so the
    // starting values are written again. Without that the checks at the end could pass on old
    // results.
    Transformation::vehicleNumber = 0;
    Prefs().SetInt("Score", 40);
    Prefs().SetInt("Level1", 0);
    Play(1);
    StartPlaying();
    if (c.button) {
      Press(c.button);
      Advance(c.switchTime);
    }
    ASSERT_EQ(Transformation::vehicleNumber, c.form);
    Kill(5);
    ASSERT_TRUE(Shown("PlayHud/MCompleteImage"));
    // The panel is due 5 s after the win: 4.98 s is just short of it, and the next 0.05 s leads to
    // 5.03 s, just past it.
    Advance(4.98);
    EXPECT_FALSE(Shown("PlayHud/MComplete_canvas"));
    Advance(0.05);
    EXPECT_TRUE(Shown("PlayHud/MComplete_canvas"));
    EXPECT_EQ(Prefs().GetInt("Level1"), 1);
    EXPECT_EQ(Prefs().GetInt("Score"), 540);
    // Whatever form the level was won in, the player is the robot again by the time the panel is
    // up.
    EXPECT_EQ(Transformation::vehicleNumber, 0);
  }
}

TEST_F(vGameControllerTest, StarsByHealthAndOnTimedLevelsByTime) {
  // On level 1 health decides: 80 and up gives 3 stars, 50 and up gives 2, less gives 1. On level
  // 5 time does: up to 120 s gives 3, 121 to 240 s gives 2 and more gives 1, and full health does
  // not raise that. The rows at 120.5 s lie between the first two bands, and there health decides
  // again: 90 gives 3, 50 gives 2 and 10 gives 1.
  struct Case {
    int level;
    float health, seconds;
    int stars;
  } cases[] = {
      {1, 100, 0, 3},     {1, 80, 0, 3},    {1, 79.9f, 0, 2}, {1, 50, 0, 2},       {1, 49.9f, 0, 1},
      {1, 0.5f, 0, 1},    {5, 10, 60, 3},   {5, 10, 120, 3},  {5, 50, 120.5f, 2},  {5, 90, 120.5f, 3},
      {5, 10, 120.5f, 1}, {5, 100, 121, 2}, {5, 100, 240, 2}, {5, 100, 240.5f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " health " << c.health << " time " << c.seconds);
    Prefs().SetInt("Stars" + std::to_string(c.level), 3);  // a better earlier result is overwritten
    Play(c.level);
    Health("Robots/Robot1").SetHealth(c.health);
    // The clock is set by hand and the level is won without starting play. The rows on an edge,
    // such as 120 s, need this exact value to reach the win.
    Controller().StartTime = c.seconds;
    // Setting the count straight to the target wins on the next frame, with no kills to play
    // through.
    KillCounter::kill = vGameController::LevelEnemies;
    world_.Frame();
    EXPECT_EQ(Prefs().GetInt("Stars" + std::to_string(c.level)), c.stars);
    EXPECT_EQ(vGameController::starsNumber, c.stars);
    if (c.level == 5) {
      EXPECT_EQ(Text("PlayHud/MComplete_canvas/CompleteTimerText"), vGameController::convertToHHMMSS(c.seconds));
    }
  }
}

TEST_F(vGameControllerTest, CoinsNeverWrapPastTheLargestBalance) {
  // The win pays 500 for 5 kills. From 100 below the maximum the sum is held at the maximum, from
  // 500 below it lands there exactly, and a balance of -200 becomes 300 by plain addition.
  struct Case {
    int32_t before, after;
  } cases[] = {{std::numeric_limits<int32_t>::max() - 100, std::numeric_limits<int32_t>::max()},
               {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
               {std::numeric_limits<int32_t>::max() - 500, std::numeric_limits<int32_t>::max()},
               {-200, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Prefs().SetInt("Score", c.before);
    Play(1);
    KillCounter::kill = 5;
    Advance(5.1);
    EXPECT_TRUE(Shown("PlayHud/MComplete_canvas"));
    EXPECT_EQ(Prefs().GetInt("Score"), c.after);
  }
}

TEST_F(vGameControllerTest, ADestroyedVehicleKillsThePlayerAndTheFailurePaysTheKills) {
  Prefs().SetInt("Score", 7);
  Play(2);
  StartPlaying();
  Kill(3);
  // The player is on foot here, yet losing the car brings the robot's health to 0 as well.
  Health("Vehicles/Car1").SetHealth(0);
  world_.Frame();
  EXPECT_EQ(Health("Robots/Robot1").currentHealth, 0);
  EXPECT_TRUE(Shown("PlayHud/restoreHealthPanel"));
  EXPECT_TRUE(Shown("PlayHud/restoreHealthPanel/skipRespawn"));
  EXPECT_TRUE(Shown("PlayHud/MFailImage"));
  EXPECT_FALSE(Shown("Canvas/CarInput"));
  Advance(5);  // the prompt waits for the player
  EXPECT_TRUE(Shown("PlayHud/restoreHealthPanel"));
  EXPECT_FALSE(Shown("PlayHud/MFailed_canvas"));

  // Half speed is set only so that the button's return to normal speed can be seen.
  world_.SetTimeScale(0.5f);
  Press("PlayHud/restoreHealthPanel/skipRespawn");
  EXPECT_FLOAT_EQ(world_.GetTimeScale(), 1);
  EXPECT_FALSE(Shown("PlayHud/restoreHealthPanel"));
  EXPECT_FALSE(Shown("Robots/Robot1"));
  EXPECT_FALSE(Shown("Missions/Levels/Level2"));
  EXPECT_TRUE(vGameController::Check_MFailed);
  EXPECT_EQ(Component<engine::AudioSource>("PlayHud/Sounds/Sound_Fail").PlayCount(), 1);
  // The failed panel is due 1 s after the prompt is turned down.
  Advance(0.98);
  EXPECT_FALSE(Shown("PlayHud/MFailed_canvas"));
  Advance(0.02);
  EXPECT_TRUE(Shown("PlayHud/MFailed_canvas"));
  // The robot, already hidden, is also found 1000 units along x from where it started.
  EXPECT_FLOAT_EQ(At("Robots/Robot1").GetTransform().GetPosition().x, 12 + 1000);  // level 2 starts at x 12
  // Three kills at 100 each make 300 on a loss too, and the 7 coins held before bring the balance
  // to 307. The count is then cleared, so the same kills cannot be paid again.
  EXPECT_EQ(Text("PlayHud/MFailed_canvas/MFailed_Score"), "300");
  EXPECT_EQ(Prefs().GetInt("Score"), 307);
  EXPECT_EQ(KillCounter::kill, 0);
  EXPECT_FALSE(Prefs().HasKey("Level2"));
  // The level is over: nothing can win it now.
  KillCounter::kill = vGameController::LevelEnemies;
  Advance(6);
  EXPECT_FALSE(Shown("PlayHud/MCompleteImage"));
  EXPECT_FALSE(Prefs().HasKey("Level2"));
  EXPECT_EQ(Prefs().GetInt("Score"), 307);
}

TEST_F(vGameControllerTest, AWonLevelShowsNoFailurePrompt) {
  Play(1);
  StartPlaying();
  Kill(5);
  // The win comes first and settles the level. Six seconds cover the 5 s up to the panel, in which
  // a robot without health could still have raised the prompt.
  Health("Robots/Robot1").SetHealth(0);
  Advance(6);
  EXPECT_FALSE(Shown("PlayHud/restoreHealthPanel"));
  EXPECT_TRUE(Shown("PlayHud/MComplete_canvas"));
}

TEST_F(vGameControllerTest, AWinWhileThePromptIsUpEndsTheLevelOnceAndPaysOnce) {
  Play(1);
  StartPlaying();
  Kill(4);
  Health("Robots/Robot1").SetHealth(0);
  world_.Frame();
  ASSERT_TRUE(Shown("PlayHud/restoreHealthPanel"));
  Kill(1);  // a last enemy falls while the prompt is up
  // The prompt does not hold back the win: five kills in all pay 500 while it is still up.
  Advance(5.1);
  EXPECT_TRUE(Shown("PlayHud/MComplete_canvas"));
  EXPECT_EQ(Prefs().GetInt("Score"), 500);
  // Pressed after the win, the button puts the prompt away but starts no failure. The 2 s that
  // follow outlast the 1 s a failed panel would take, and the score would show a second payment.
  Press("PlayHud/restoreHealthPanel/skipRespawn");
  Advance(2);
  EXPECT_FALSE(Shown("PlayHud/restoreHealthPanel"));
  EXPECT_FALSE(Shown("PlayHud/MFailed_canvas"));
  EXPECT_EQ(Prefs().GetInt("Score"), 500);
}

TEST_F(vGameControllerTest, TheHealthBarFollowsTheCurrentForm) {
  Play(1);
  StartPlaying();
  Health("Robots/Robot1").SetHealth(64);
  world_.Frame();
  // The fill is health divided by 100, so 64 gives 0.64. The car's 120 below gives 1.2, which
  // shows that the value is not capped at a full bar.
  EXPECT_FLOAT_EQ(Component<engine::Image>("PlayHud/Healthshowing/Health_Bar_Front").fillAmount, 0.64f);
  // The form number alone is changed, with no switch played, because it is what tells the bar
  // whose health to show.
  Transformation::vehicleNumber = 1;
  Health("Vehicles/Car1").SetHealth(120);
  world_.Frame();
  EXPECT_FLOAT_EQ(Component<engine::Image>("PlayHud/Healthshowing/Health_Bar_Front").fillAmount, 1.2f);
}

TEST_F(vGameControllerTest, AStoryLevelShowsOneEnemyFewer) {
  Play(8);  // 8 enemies
  // With a Story on the level both numbers on screen drop by one: 8 - 2 - 1 leaves 5 and 8 - 1
  // gives a total of 7.
  At("Missions/Levels/Level8").AddComponent<Story>();
  KillCounter::kill = 2;
  // Two frames are run because the enemies left are worked out before the target is copied within
  // a frame; the second one sees both values settled.
  world_.Frame();
  world_.Frame();
  EXPECT_EQ(Text("PlayHud/KillShill/EnemyLeft"), "5");
  EXPECT_EQ(Text("PlayHud/KillShill/TotalEnemiesInLevel"), "7");
  EXPECT_EQ(vGameController::LevelEnemies, 8);  // the target itself is not lowered
  // A disabled Story no longer counts, so the plain numbers return: 8 - 2 leaves 6 of 8.
  Component<Story>("Missions/Levels/Level8").SetEnabled(false);
  world_.Frame();
  EXPECT_EQ(Text("PlayHud/KillShill/EnemyLeft"), "6");
  EXPECT_EQ(Text("PlayHud/KillShill/TotalEnemiesInLevel"), "8");
}

TEST_F(vGameControllerTest, AMaturedBonusPaysAHundredOnce) {
  Prefs().SetInt("Score", 5);
  Play(1);
  // The flag is how a matured pick-up reports to the controller, and setting it by hand spares the
  // pick-up itself. It is cleared in the frame that pays, which is why the frame after leaves the
  // score at 105.
  Pick_Bonus::adding = true;
  world_.Frame();
  EXPECT_FALSE(Pick_Bonus::adding);
  EXPECT_EQ(Prefs().GetInt("Score"), 105);
  EXPECT_EQ(Text("PlayHud/CoinPanel/Score"), "105");
  EXPECT_EQ(Component<engine::AudioSource>("PlayHud/Sounds/Sound_Bonus").PlayCount(), 1);
  world_.Frame();
  EXPECT_EQ(Prefs().GetInt("Score"), 105);
}

TEST_F(vGameControllerTest, PauseSlowsTimeAlmostToAStopAndResumeBringsEverythingBack) {
  Play(1);
  StartPlaying();
  Press("PlayHud/Pause_Btn");
  // Time is slowed and not stopped: an hour spent paused still moves the game on by 3600 x 0.00001
  // = 0.036 s.
  EXPECT_FLOAT_EQ(world_.GetTimeScale(), 0.00001f);
  EXPECT_TRUE(Shown("PlayHud/MPause_canvas"));
  EXPECT_FALSE(Shown("PlayHud/CoinPanel"));
  EXPECT_FALSE(Shown("PlayHud/Mini_Map"));
  EXPECT_FALSE(Shown("PlayHud/KillShill"));
  EXPECT_FALSE(Shown("PlayHud/Healthshowing/Player_Profile1"));
  EXPECT_FALSE(Component<engine::Image>("PlayHud/Healthshowing/HealthPlayerProfile").IsEnabled());
  EXPECT_FALSE(Component<engine::Image>("Canvas/JoystickRight").IsEnabled());
  Press("PlayHud/MPause_canvas/ResumeButton");
  EXPECT_FLOAT_EQ(world_.GetTimeScale(), 1);
  EXPECT_FALSE(Shown("PlayHud/MPause_canvas"));
  EXPECT_TRUE(Shown("PlayHud/CoinPanel"));
  EXPECT_TRUE(Shown("PlayHud/Mini_Map"));
  EXPECT_TRUE(Shown("PlayHud/Pause_Btn"));
  EXPECT_TRUE(Component<engine::Image>("PlayHud/Healthshowing/HealthPlayerProfile").IsEnabled());
  EXPECT_TRUE(Component<engine::Image>("Canvas/JoystickRight").IsEnabled());
}

TEST_F(vGameControllerTest, PauseInTheCarHidesAndResumeBringsBackTheCarControls) {
  Play(1);
  StartPlaying();
  Press("Canvas/RobotInput/CarButton");
  // The change into the car takes up to 1.6 s, so its controls are up by now.
  Advance(1.7);
  ASSERT_TRUE(Shown("Canvas/CarInput"));
  // The pause finds the button by this tag and keeps it in RobotButton, so the tag has to be set
  // before pausing.
  At("Canvas/CarInput/CarToRobotButton").SetTag("RobotButton");
  Controller().pause();
  EXPECT_FALSE(Shown("Canvas/CarInput"));
  EXPECT_FALSE(Shown("Canvas/CarFireButton"));
  EXPECT_EQ(Controller().RobotButton.get(), &At("Canvas/CarInput/CarToRobotButton"));
  // The whole car group is hidden, so Shown would be false in any case. The button's own switch is
  // read to prove that it was turned off itself, which is why the resume has to turn it on again.
  EXPECT_FALSE(At("Canvas/CarInput/CarToRobotButton").IsActiveSelf());
  Controller().resume();
  EXPECT_TRUE(Shown("Canvas/CarInput"));
  EXPECT_TRUE(Shown("Canvas/CarFireButton"));
  EXPECT_TRUE(Shown("Canvas/CarInput/CarToRobotButton"));
  EXPECT_FALSE(Component<engine::Image>("Canvas/JoystickLeft").IsEnabled());  // no joysticks in the car
}

TEST_F(vGameControllerTest, PauseInTheBeeFromTheCarGivesBackTheJoysticksItFliesOn) {
  Play(1);
  StartPlaying();
  Press("Canvas/RobotInput/CarButton");
  Advance(1.7);
  // The player goes from the car straight to the Bee without passing through the robot. The car
  // had the joysticks off and the Bee turns them on, so the resume must go by the form in use now.
  Press("Canvas/CarInput/CarToBeeButton");
  Advance(1.3);
  ASSERT_TRUE(Shown("Canvas/BeeInput"));
  EXPECT_TRUE(Component<engine::Image>("Canvas/JoystickLeft").IsEnabled());
  Controller().pause();
  EXPECT_FALSE(Component<engine::Image>("Canvas/JoystickLeft").IsEnabled());
  Controller().resume();
  EXPECT_TRUE(Shown("Canvas/BeeInput"));
  EXPECT_TRUE(Component<engine::Image>("Canvas/JoystickLeft").IsEnabled());
  EXPECT_TRUE(Component<engine::Image>("Canvas/JoystickRight").IsEnabled());
}

// The robot's own controls (form buttons, attacks, the mode's punch or fire) are on screen only
// while play runs in the robot form: not over the cut-scene and the briefing (a pause there
// included), not in a vehicle
// (a pause there brings them no more than the switch did), not in the end-of-level fly-over.
TEST_F(vGameControllerTest, TheRobotsControlsShowOnlyWhilePlayRunsInTheRobotForm) {
  // Mode 1 puts the punch button among the robot's controls; in another mode it would be off and
  // the last path in the list would fail during play.
  LevelManager::levelMode = 1;
  Play(1);
  const char* robotControls[] = {"Canvas/RobotInput/CarButton", "Canvas/RobotInput/BeeButton",
                                 "Canvas/RobotInput/AttackButton", "Canvas/RobotInput/player_punch_btn"};
  // All four controls are checked together at each stage, and the stage is named in the message so
  // that a failure says where it happened.
  auto expectRobotControls = [&](bool shown, const char* when) {
    for (const char* path : robotControls) EXPECT_EQ(Shown(path), shown) << path << " " << when;
  };
  expectRobotControls(false, "in the cut-scene");
  Advance(4);
  Press("PlayHud/cutsceneskipbtnNew");
  Advance(6);
  ASSERT_TRUE(Shown("PlayHud/Instruction_Pannel/StartBtn"));
  expectRobotControls(false, "in the briefing");
  // The pause button is already up during the briefing. The resume must bring back what was on
  // screen before, and the robot's controls were not.
  Press("PlayHud/Pause_Btn");
  Press("PlayHud/MPause_canvas/ResumeButton");
  expectRobotControls(false, "in the briefing after a pause");
  Press("PlayHud/Instruction_Pannel/StartBtn");
  world_.Frame();
  expectRobotControls(true, "in play");

  Press("Canvas/RobotInput/CarButton");
  Advance(1.6);
  expectRobotControls(false, "in the car");
  // A pause and resume in the car must restore the car's controls alone, although the resume on
  // foot further down does bring back the robot's.
  Controller().pause();
  Controller().resume();
  expectRobotControls(false, "in the car after a pause");
  EXPECT_TRUE(Shown("Canvas/CarFireButton"));

  Press("Canvas/CarInput/CarToRobotButton");
  Advance(1.6);
  expectRobotControls(true, "back on foot");
  Controller().pause();
  expectRobotControls(false, "paused");
  Controller().resume();
  expectRobotControls(true, "resumed");

  // The count jumps straight to the level's target, which wins on the next frame. The fly-over
  // then runs until the panel comes 5 s later.
  KillCounter::kill = level_setting::enemies_count;
  world_.Frame();
  expectRobotControls(false, "in the fly-over");
  Advance(5.1);
  ASSERT_TRUE(Shown("PlayHud/MComplete_canvas"));
  expectRobotControls(false, "under the complete panel");
}

TEST_F(vGameControllerTest, TheStoryContinueButtonGivesTheFormItsControlsAndReleasesTheEnemies) {
  struct Case {
    int form;
    const char* shown;  // the form's controls brought back; empty for the robot
  } cases[] = {{0, ""}, {1, "Canvas/CarInput"}, {2, "Canvas/BeeInput"}, {3, "Canvas/BikeInput"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    Play(1);
    // The groups are switched off first, so any of them found on afterwards was brought back by
    // story_continue.
    for (const char* group : {"Canvas/CarInput", "Canvas/BeeInput", "Canvas/BikeInput"}) At(group).SetActive(false);
    At("PlayHud/Story_Canvas").SetActive(true);
    Transformation::vehicleNumber = c.form;
    Controller().story_continue();
    EXPECT_FALSE(Shown("PlayHud/Story_Canvas"));
    EXPECT_TRUE(vGameController::ContinueAfterStory);
    EXPECT_TRUE(vGameController::Active_Enemies);
    for (const char* group : {"Canvas/CarInput", "Canvas/BeeInput", "Canvas/BikeInput"}) {
      EXPECT_EQ(Shown(group), std::string(group) == c.shown) << group;
    }
    // The car and the Bee each have a fire button to bring back; on foot and on the bike both stay
    // hidden.
    EXPECT_EQ(Shown("Canvas/CarFireButton"), c.form == 1);
    EXPECT_EQ(Shown("Canvas/BeeFireButton"), c.form == 2);
  }
}

TEST_F(vGameControllerTest, TheWeakEnemyHintComesAfterAMomentAndGoesThreeSecondsLater) {
  Play(1);
  // Level 1 gives no hint of its own, so the panel can only come from this call. It is due 0.3 s
  // later and goes 3 s after that, at 3.3 s.
  Controller().weak();
  Advance(0.28);
  EXPECT_FALSE(Shown("PlayHud/weakEnemyPanel"));
  Advance(0.02);
  EXPECT_TRUE(Shown("PlayHud/weakEnemyPanel"));
  Advance(2.98);
  EXPECT_TRUE(Shown("PlayHud/weakEnemyPanel"));
  Advance(0.02);
  EXPECT_FALSE(Shown("PlayHud/weakEnemyPanel"));
}

TEST_F(vGameControllerTest, TheLeavingButtonsResetTheTimeScaleAndGoWhereTheyShould) {
  Play(1);
  StartPlaying();
  // Each button is pressed from a pause, with time almost stopped, so that its return to normal
  // speed shows.
  Controller().pause();
  Press("PlayHud/MPause_canvas/RestartButton");
  EXPECT_FLOAT_EQ(world_.GetTimeScale(), 1);
  // The button only asks for the scene; the change happens in the next frame. By the end of it the
  // loading scene has already led back to GamePlay.
  world_.Frame();
  EXPECT_EQ(requested_, std::vector<std::string>{"Loading"});
  EXPECT_EQ(world_.GetSceneName(), "GamePlay");

  requested_.clear();
  Controller().pause();
  Press("PlayHud/MPause_canvas/HomeButton");
  EXPECT_FLOAT_EQ(world_.GetTimeScale(), 1);
  world_.Frame();
  EXPECT_EQ(requested_, std::vector<std::string>{"LoadingMainMenu"});

  Controller().pause();
  Press("PlayHud/MPause_canvas/ExitButton");
  EXPECT_FLOAT_EQ(world_.GetTimeScale(), 1);
  EXPECT_TRUE(world_.GetServices().GetQuit().IsQuitRequested());
}

TEST_F(vGameControllerTest, RateNowOpensTheStorePageOnlyWhenOneIsSet) {
  // This opener records the links it is given, so the test can read them back without a browser.
  auto& links = world_.GetServices().SetLinkOpener(std::make_unique<engine::HeadlessLinkOpener>());
  engine::LogCapture log;
  Play(1);
  Controller().Rate_now();
  // The rating is marked as done and the main menu is asked for even when there is no page to
  // open.
  EXPECT_EQ(Prefs().GetInt("rated"), 1);
  EXPECT_TRUE(links.GetOpenedLinks().empty());
  EXPECT_TRUE(log.Contains("no address is set for the game's store page"));
  world_.Frame();
  EXPECT_EQ(requested_, std::vector<std::string>{"LoadingMainMenu"});

  // An address that is not a web page must not reach the opener.
  StoreLinks::storePage = "javascript:alert(1)";
  Play(1);
  Controller().Rate_now();
  EXPECT_TRUE(links.GetOpenedLinks().empty());

  StoreLinks::storePage = "https://store.example.com/formshift";
  Play(1);
  Controller().Rate_now();
  EXPECT_EQ(links.GetOpenedLinks(), std::vector<std::string>{"https://store.example.com/formshift"});
  // The address is static, so it is cleared for the tests that run after this one.
  StoreLinks::storePage.clear();
}

TEST_F(vGameControllerTest, NextLevelLandsOnTheGridOfTheModePlayedWithTheNextLevelHighlighted) {
  // The level is played in the second mode, whose grid must come up again afterwards. LevelAns
  // begins at 0 so that the 2 written by the button can be told apart.
  LevelManager::levelMode = 2;
  Prefs().SetInt("LevelSelectionAns", 2);
  Prefs().SetInt("LevelAns", 0);
  Play(21);
  StartPlaying();
  Kill(vGameController::LevelEnemies);
  Advance(5.1);
  ASSERT_TRUE(Shown("PlayHud/MComplete_canvas"));
  // With three stars the score shows 6.8 s after the panel and this button 4 s after the score,
  // which makes 10.8 s.
  Advance(10.8);  // the panel shows its parts one by one, this button last
  Press("PlayHud/MComplete_canvas/NextLevelButton");
  EXPECT_EQ(KillCounter::kill, 0);
  EXPECT_EQ(Prefs().GetInt("LevelAns"), 2);
  world_.Frame();  // the loading screen, then level selection
  EXPECT_EQ(requested_, std::vector<std::string>{"LoadingLevelManager"});
  ASSERT_EQ(world_.GetSceneName(), "LevelSelection");
  world_.Frame();
  EXPECT_FALSE(Shown("Canvas/level_selection_scrn"));
  // Level selection uses the stored 2 to go straight to the grid and then sets it back to 0, so
  // the answer serves for one visit.
  EXPECT_EQ(Prefs().GetInt("LevelAns"), 0);
  EXPECT_TRUE(Shown("Canvas/Grid/Level22"));
  EXPECT_FALSE(Shown("Canvas/Grid/Level2"));
  // Winning level 21 is what takes the lock off level 22.
  EXPECT_FALSE(At("Canvas/Grid/Level22/Lock").IsActiveSelf());
  // The highlight is a running animator together with the blinking material, and it has to move on
  // from the level just won to the next one.
  EXPECT_TRUE(Component<engine::Animator>("Canvas/Grid/Level22").IsEnabled());
  EXPECT_FALSE(Component<engine::Animator>("Canvas/Grid/Level21").IsEnabled());
  EXPECT_EQ(Component<engine::Image>("Canvas/Grid/Level22").material.path, "materials/ButtonBlink.json");
}

TEST_F(vGameControllerTest, ALevelOrRobotPastTheListsIsAContainedSceneFault) {
  // The level is turned into an index by taking 1 away, so 41 gives 40 and -2 gives -3, both
  // outside the 40 entries. The robot is used as an index as it stands, so 4 is one past the last
  // of four.
  struct Case {
    int level, robot;
    const char* fault;
  } cases[] = {{41, 0, "index 40 is outside Levels (40 entries)"},
               {3, 4, "index 4 is outside GamePlayers (4 entries)"},
               {-2, 0, "index -3 is outside Levels (40 entries)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " robot " << c.robot);
    // A fresh capture for each case keeps one case's message from satisfying the next.
    engine::LogCapture log;
    Play(c.level, c.robot);
    // One second is 60 frames on top of the first one run by Play, so the count passes 60 only if
    // the fault did not stop the loop.
    Advance(1);
    EXPECT_TRUE(log.Contains(std::string("PlayHud: vGameController.Start: ") + c.fault, engine::LogLevel::Error));
    EXPECT_EQ(world_.GetSceneName(), "GamePlay");  // the frames go on
    EXPECT_GT(world_.GetFrameCount(), 60u);
  }
}

}  // namespace
}  // namespace game
