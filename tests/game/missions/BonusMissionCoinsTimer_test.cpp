// The bonus-coin countdown on level 4: two minutes shown as minutes and seconds, then the level
// won as it stands, the complete panel up and the play controls gone.

#include "game/missions/BonusMissionCoinsTimer.h"

#include <gtest/gtest.h>

#include "game/missions/vGameController.h"
#include "tests/game/missions/PlayScene.h"

namespace game {
namespace {

// Drives the bonus countdown through the play scene and judges it by what a player and the store
// would see: the timer text, the panels that are up, and the stored Level, Stars and Score values.
// A test picks a level with Play and presses its way into play before it advances the time. The
// kill count is shared static state in KillCounter, so tests read it, and once overwrite it, while
// the scene runs. Checks around the end sit slightly before and after 120 s, so that frame
// rounding does not decide them.
class BonusMissionCoinsTimerTest : public PlayScene {
 protected:
  std::string Shows() { return Text("PlayHud/BonusMissionTimer/timertext"); }
};

TEST_F(BonusMissionCoinsTimerTest, TwoMinutesCountDownToNothing) {
  Play(4);
  PressStart();
  ASSERT_TRUE(Shown("PlayHud/BonusMissionTimer"));
  EXPECT_EQ(Shows(), "02:00");
  // Read between whole seconds: what a frame at a whole second shows depends on rounding.
  Advance(0.5);
  // 119.5 s are left here, so the text drops the fraction instead of rounding up to 02:00.
  EXPECT_EQ(Shows(), "01:59");
  Advance(59);  // 59.5 s
  EXPECT_EQ(Shows(), "01:00");
  Advance(1);
  EXPECT_EQ(Shows(), "00:59");
  Advance(50.5);  // 111 s
  EXPECT_EQ(Shows(), "00:08");
  Advance(8.5);  // 119.5 s
  // Half a second is left and already reads 00:00, so the text alone does not tell that the level
  // has ended; the complete panel does.
  EXPECT_EQ(Shows(), "00:00");
  EXPECT_FALSE(Shown("PlayHud/MComplete_canvas"));
  Advance(5);
  EXPECT_EQ(Shows(), "00:00");
  EXPECT_FLOAT_EQ(Component<BonusMissionCoinsTimer>("PlayHud/BonusMissionTimer").timevalue, 0);
}

TEST_F(BonusMissionCoinsTimerTest, ThePauseHoldsTheCountdown) {
  Play(4);
  StartPlaying();
  Advance(10.5);
  Press("PlayHud/Pause_Btn");
  // Longer than the whole countdown, so time leaking through the pause would end the level. 120 -
  // 10.5 leaves 109.5 s, shown as 01:49 before and after the wait.
  Advance(300);
  EXPECT_EQ(Shows(), "01:49");
  Press("PlayHud/MPause_canvas/ResumeButton");
  Advance(1);
  EXPECT_EQ(Shows(), "01:48");
}

TEST_F(BonusMissionCoinsTimerTest, TheEndWinsTheLevelAndKeepsItsStars) {
  struct Case {
    int level;
    bool starsBefore;
  } cases[] = {{4, true}, {12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const std::string won = "Level" + std::to_string(c.level), stars = "Stars" + std::to_string(c.level);
    if (c.starsBefore) Prefs().SetInt(stars, 2);
    Play(c.level);
    StartPlaying();
    // Two kills make the count non-zero, so that its reset at the end can be seen.
    KillUpTo(2);
    Advance(119.9);
    EXPECT_FALSE(Prefs().HasKey(won));
    EXPECT_FALSE(Shown("PlayHud/MComplete_canvas"));
    EXPECT_EQ(KillCounter::kill, 2);
    // 119.9 + 0.2 = 120.1 s, just past the end.
    Advance(0.2);
    EXPECT_EQ(Prefs().GetInt(won), 1);
    // The key is checked apart from its value, because a missing key also reads as 0 below.
    EXPECT_EQ(Prefs().HasKey(stars), c.starsBefore);
    EXPECT_EQ(Prefs().GetInt(stars), c.starsBefore ? 2 : 0);
    EXPECT_EQ(KillCounter::kill, 0);
    EXPECT_TRUE(Shown("PlayHud/MComplete_canvas"));
    EXPECT_TRUE(Shown("PlayHud/Mini_Map"));
    for (const char* hidden : {"PlayHud/Mobile_Buttons", "Canvas/RobotInput", "Canvas/CarInput", "Canvas/BeeInput",
                               "Canvas/BikeInput", "PlayHud/Healthshowing"}) {
      EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    // No completion of the controller's own ran: nothing is paid for the kills.
    Advance(6);
    EXPECT_FALSE(Prefs().HasKey("Score"));
  }
}

/// Counts what reaches the disk.
class CountingStore : public engine::PrefStore {
 public:
  int writes = 0;

 protected:
  // Reports success without writing anything; the values the test reads back come from the store's
  // memory.
  bool Persist(const std::string&, const engine::PrefValue&) override {
    ++writes;
    return true;
  }
};

TEST_F(BonusMissionCoinsTimerTest, TheLevelIsMarkedOnceThoughTheEndRepeats) {
  auto counting = std::make_unique<CountingStore>();
  // Taken before the move, since the world owns the store afterwards and the test still needs its
  // counter.
  CountingStore& store = *counting;
  world_.SetPrefs(std::move(counting));
  Play(4);
  StartPlaying();
  Advance(119.9);
  // The baseline leaves out whatever starting the level wrote, so the end must add exactly one
  // write.
  const int before = store.writes;
  Advance(0.2);
  EXPECT_EQ(store.GetInt("Level4"), 1);
  EXPECT_EQ(store.writes, before + 1);
  Advance(5);
  EXPECT_EQ(store.writes, before + 1);
  EXPECT_EQ(KillCounter::kill, 0);  // while the rest of the end goes on every frame
  KillCounter::kill = 4;
  world_.Frame();
  EXPECT_EQ(KillCounter::kill, 0);
}

TEST_F(BonusMissionCoinsTimerTest, ABonusTouchedJustBeforeTheEndIsStillPaid) {
  Prefs().SetInt("Score", 10);
  Play(4);
  StartPlaying();
  Advance(119.7);
  engine::GameObject& bonus = world_.CreateObject("Bonus");
  bonus.SetTag("Bonus");
  bonus.AddComponent<engine::Collider>().isTrigger = true;
  world_.SetOverlap(bonus.GetComponent<engine::Collider>().Need(), Component<engine::Collider>("Robots/Robot1/Body"),
                    true);
  world_.Frame();  // the touch, with the next physics step
  EXPECT_TRUE(Shown("PlayHud/BonusImage"));
  // The touch came at about 119.7 s and pays 0.7 s later, near 120.4 s. This stops just short of
  // that, after the level is won but before the 100 coins arrive.
  Advance(0.68);
  EXPECT_EQ(Prefs().GetInt("Level4"), 1);  // the time ran out meanwhile
  EXPECT_EQ(Prefs().GetInt("Score"), 10);
  Advance(0.02);
  EXPECT_EQ(Prefs().GetInt("Score"), 110);
  EXPECT_EQ(Text("PlayHud/CoinPanel/Score"), "110");
}

TEST_F(BonusMissionCoinsTimerTest, ADeathAfterTheEndDoesNotLoseTheWonLevel) {
  Play(4);
  StartPlaying();
  Advance(121);
  ASSERT_TRUE(Shown("PlayHud/MComplete_canvas"));
  // The win came a second earlier, so this death must raise neither the restore prompt nor the
  // failed panel.
  Health("Robots/Robot1").SetHealth(0);
  Advance(2);
  EXPECT_FALSE(Shown("PlayHud/restoreHealthPanel"));
  EXPECT_FALSE(Shown("PlayHud/MFailed_canvas"));
  EXPECT_EQ(Prefs().GetInt("Level4"), 1);
}

TEST_F(BonusMissionCoinsTimerTest, ALostLevelStaysLostWhenTheCountdownWouldHaveEnded) {
  // Both ways of being lost are tried: the restore prompt still open, and the prompt skipped so
  // that the failed panel is up.
  for (bool confirmed : {false, true}) {
    SCOPED_TRACE(confirmed);
    Play(4);
    StartPlaying();
    Advance(60.5);
    Health("Robots/Robot1").SetHealth(0);
    Advance(0.1);
    ASSERT_TRUE(Shown("PlayHud/restoreHealthPanel"));
    if (confirmed) Press("PlayHud/restoreHealthPanel/skipRespawn");
    Advance(70);  // past the two minutes
    EXPECT_FALSE(Shown("PlayHud/MComplete_canvas"));
    EXPECT_FALSE(Prefs().HasKey("Level4"));
    EXPECT_EQ(Shown("PlayHud/MFailed_canvas"), confirmed);
    EXPECT_EQ(Shown("PlayHud/restoreHealthPanel"), !confirmed);
  }
}

TEST_F(BonusMissionCoinsTimerTest, OtherLevelsHaveNoCountdown) {
  Play(3);
  StartPlaying();
  // More than two minutes, so a countdown running unseen would have won the level by now.
  Advance(125);
  EXPECT_FALSE(Shown("PlayHud/BonusMissionTimer"));
  EXPECT_FALSE(Prefs().HasKey("Level3"));
  EXPECT_FALSE(Shown("PlayHud/MComplete_canvas"));
}

}  // namespace
}  // namespace game
