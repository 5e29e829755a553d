// The daily-reward calendar: one claim a day into the balance, its saved keys, the network time
// with the device's clock as fallback, and its date text read back exactly.

#include "platform/kits/DailyRewardCalendar.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

using std::chrono::hours;

class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The world's services take ownership of the clock, so clock_ is borrowed and good only as
    // long as world_ keeps that service.
    clock_ = &world_.GetServices().SetClock(std::make_unique<HeadlessClock>());
    reach_ = &world_.GetServices().SetReachability(std::make_unique<HeadlessReachability>());
  }
  /// A fresh panel (as a new visit of the menu) on the same store.
  DailyRewardCalendar& Open() {
    // Earlier panels are not removed, so after a second Open two objects share this name and
    // claim_ points at the newest button only.
    GameObject& panel = world_.CreateObject("DailyRewardCanvas");
    auto& c = panel.AddComponent<DailyRewardCalendar>();
    c.rewards = {100, 200, 500};
    for (int i = 0; i < 3; ++i) {
      GameObject& mark = world_.CreateObject("Mark" + std::to_string(i), &panel);
      // Marks go in reward order: claiming the reward at index 0 shows Mark0.
      c.claimedMarks.push_back(Ref<GameObject>(&mark));
    }
    claim_ = &world_.CreateObject("Claim", &panel);
    c.claimButton = claim_;
    c.timerText = &world_.CreateObject("Timer", &panel).AddComponent<Text>();
    // Everything above is wired before this first frame, since the panel reads its saved keys and
    // sets button and countdown in it.
    world_.Frame();
    return c;
  }
  void SetLocal(int day, int hour, int minute = 0, int second = 0) {
    clock_->SetLocalTime({2025, 1, day, hour, minute, second});
  }
  int Score() { return world_.Prefs().GetInt("Score", 0); }

  World world_;
  HeadlessClock* clock_ = nullptr;
  HeadlessReachability* reach_ = nullptr;
  GameObject* claim_ = nullptr;
};

TEST_F(CalendarTest, TheFirstClaimPaysDayOneAndKeepsItsKeys) {
  SetLocal(1, 12);
  DailyRewardCalendar& c = Open();
  EXPECT_TRUE(c.IsClaimable());
  EXPECT_TRUE(claim_->IsActiveSelf());
  EXPECT_EQ(world_.Prefs().GetString("_timer"), "") << "empty before the first claim";
  c.Claim();
  EXPECT_EQ(Score(), 100);
  // The fallback of -1 tells a missing key from a saved 0, which is the index of the first day.
  EXPECT_EQ(world_.Prefs().GetInt("LastReward", -1), 0);
  EXPECT_EQ(world_.Prefs().GetString("LastRewardTime"), "2025-01-01T12:00:00.0000000+00:00");
  EXPECT_EQ(world_.Prefs().GetString("_timer"), "Standby");
  EXPECT_EQ(world_.Prefs().GetInt("DebugTime", -1), 0);
  EXPECT_EQ(world_.Prefs().GetInt("_date", -1), 20089);  // days from 1970-01-01 to 2025-01-01
  EXPECT_FALSE(c.IsClaimable());
  EXPECT_FALSE(claim_->IsActiveSelf());
  // Mark0 and Mark1 both exist, so this pair tells shown from hidden because Find passes over
  // inactive objects.
  EXPECT_TRUE(world_.Find("DailyRewardCanvas/Mark0"));
  EXPECT_FALSE(world_.Find("DailyRewardCanvas/Mark1"));

  c.Claim();  // again the same day: refused
  EXPECT_EQ(Score(), 100);
  // The clock has not moved since the claim, so the countdown drawn in this frame is still the
  // full 24 hours.
  world_.Frame();
  EXPECT_EQ(c.timerText->text, "24:00:00");
}

TEST_F(CalendarTest, TheNextDayIsDueTwentyFourHoursLaterAndTheRoundWraps) {
  SetLocal(1, 12);
  Open().Claim();
  // The balance is a running total: 100 from the first claim, unchanged by the early visit, then
  // 100 + 200 = 300, 300 + 500 = 800, and 800 + 100 = 900 once the round wraps.
  struct Visit {
    int day, hour, minute, second;
    bool due;
    int score;
    const char* timer;
  } visits[] = {
      {2, 11, 59, 58, false, 100, "00:00:02"},  // the time left, saved as the panel sets its countdown
      {2, 12, 0, 0, true, 300, ""},
      {3, 12, 0, 0, true, 800, ""},
      {4, 13, 0, 0, true, 900, ""},  // after the last day, the first again
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.day);
    SetLocal(v.day, v.hour, v.minute, v.second);
    // A new panel for each visit means that the day and the time of the last claim can only come
    // from the saved keys.
    DailyRewardCalendar& c = Open();
    EXPECT_EQ(c.IsClaimable(), v.due);
    if (*v.timer) {
      EXPECT_EQ(world_.Prefs().GetString("_timer"), v.timer);
    }
    // Called on the early visit too, where the unchanged score shows that the claim was refused.
    c.Claim();
    EXPECT_EQ(Score(), v.score);
  }
  // Four paid claims went through indices 0, 1, 2 and 0 again.
  EXPECT_EQ(world_.Prefs().GetInt("LastReward", -1), 0);
}

TEST_F(CalendarTest, AnOpenPanelShowsTheClaimOnceTheCountdownEnds) {
  SetLocal(1, 12);
  DailyRewardCalendar& c = Open();
  c.Claim();
  SetLocal(2, 11, 59, 59);
  world_.Frame();
  EXPECT_EQ(c.timerText->text, "00:00:01");
  EXPECT_FALSE(claim_->IsActiveSelf());
  SetLocal(2, 12);
  world_.Frame();
  EXPECT_TRUE(claim_->IsActiveSelf());
  EXPECT_EQ(c.timerText->text, c.readyText);
  // NextDay is an index into the rewards, so 1 is the second day's 200.
  EXPECT_EQ(c.NextDay(), 1);
}

TEST_F(CalendarTest, TheNetworkTimeCountsWhileReachableAndTheLocalClockOtherwise) {
  SetLocal(1, 12);
  Open().Claim();
  // The device's clock says a day passed; the network, reachable, says an hour did.
  SetLocal(2, 13);
  // 13:00 on 1 January is one hour after the claim, while the local clock stands 25 hours after
  // it; the two sources give opposite answers.
  clock_->SetNetworkTime(std::chrono::sys_days{std::chrono::year{2025} / 1 / 1} + hours{13});
  reach_->SetReachability(Reachability::ViaLocalNetwork);
  EXPECT_FALSE(Open().IsClaimable());
  reach_->SetReachability(Reachability::NotReachable);
  DailyRewardCalendar& offline = Open();
  EXPECT_TRUE(offline.IsClaimable()) << "unreachable: the local clock";
  offline.Claim();
  // 100 + 200: the offline claim paid the second day, so the network visit before it changed
  // nothing in the round.
  EXPECT_EQ(Score(), 300);
}

TEST_F(CalendarTest, TheTestOffsetIsReadBackAtStartAndWrittenAtEveryClaim) {
  SetLocal(1, 12);
  world_.Prefs().SetInt("DebugTime", 30);
  DailyRewardCalendar& c = Open();
  EXPECT_EQ(c.debugHours, 30);
  c.Claim();
  // The offset is added to the clock: 12:00 on 1 January plus 30 hours is 18:00 on 2 January.
  EXPECT_EQ(world_.Prefs().GetString("LastRewardTime"), "2025-01-02T18:00:00.0000000+00:00");
  EXPECT_EQ(world_.Prefs().GetInt("DebugTime", -1), 30);
}

TEST_F(CalendarTest, AClaimNearTheTopOfTheBalanceSaturates) {
  // Only 50 below the largest value, so adding the first reward of 100 would overflow by 50.
  world_.Prefs().SetInt("Score", std::numeric_limits<int32_t>::max() - 50);
  Open().Claim();
  EXPECT_EQ(Score(), std::numeric_limits<int32_t>::max());
}

TEST_F(CalendarTest, ADamagedClaimTimeIsReportedAndTheRoundStartsAgain) {
  world_.Prefs().SetString("LastRewardTime", "yesterday-ish");
  world_.Prefs().SetInt("LastReward", 1);
  // Has to exist before Open, because the warning is logged while the panel starts.
  LogCapture log;
  DailyRewardCalendar& c = Open();
  EXPECT_TRUE(log.Contains("the saved claim time \"yesterday-ish\" is no date", LogLevel::Warning));
  EXPECT_TRUE(c.IsClaimable());
  EXPECT_EQ(c.NextDay(), 0);
}

TEST_F(CalendarTest, ASavedDayTheCalendarLacksStartsTheRoundAgain) {
  SetLocal(1, 12);
  // With three rewards the valid indices are 0 to 2: 3 is the first one past the end.
  for (int day : {-4, 3, 99}) {
    SCOPED_TRACE(day);
    // 48 hours before the local time, so a claim is due. Each pass writes all three keys again,
    // since the claim of the pass before replaced them.
    world_.Prefs().SetString("LastRewardTime", "2024-12-30T12:00:00.0000000+00:00");
    world_.Prefs().SetInt("LastReward", day);
    world_.Prefs().SetInt("Score", 0);
    DailyRewardCalendar& c = Open();
    EXPECT_EQ(c.NextDay(), 0);
    c.Claim();
    EXPECT_EQ(Score(), 100);
  }
}

TEST(DailyRewardTimes, RoundTripTextsReadBackExactly) {
  using T = DailyRewardCalendar;
  const T::TimePoint noon = std::chrono::sys_days{std::chrono::year{2025} / 3 / 9} + hours{12};
  // Offsets are taken off to reach UTC: 14:30 at +02:30 and 07:00 at -05:00 are both noon. The
  // rejected texts each break one rule: a day that is not in the month, a space for the T, a point
  // without digits, an offset without its colon, text left over at the end, and no text.
  struct Case {
    const char* text;
    std::optional<T::TimePoint> time;
  } cases[] = {
      {"2025-03-09T12:00:00.0000000+00:00", noon},
      {"2025-03-09T14:30:00.0000000+02:30", noon},
      {"2025-03-09T07:00:00-05:00", noon},
      {"2025-03-09T12:00:00Z", noon},
      {"2025-03-09T12:00:00.5+00:00", noon + std::chrono::milliseconds{500}},
      {"2025-02-30T12:00:00+00:00", std::nullopt},
      {"2025-03-09 12:00:00", std::nullopt},
      {"2025-03-09T12:00:00.+00:00", std::nullopt},
      {"2025-03-09T12:00:00+0000", std::nullopt},
      {"2025-03-09T12:00:00+00:00trailing", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(T::ParseRoundTrip(c.text), c.time);
  }
  // 1234567 microseconds are 1.234567 s, which fills six of the seven fraction digits and leaves
  // the last one 0.
  const T::TimePoint odd = noon + std::chrono::microseconds{1234567};
  EXPECT_EQ(T::FormatRoundTrip(odd), "2025-03-09T12:00:01.2345670+00:00");
  EXPECT_EQ(T::ParseRoundTrip(T::FormatRoundTrip(odd)), odd);
}

}  // namespace
}  // namespace engine
