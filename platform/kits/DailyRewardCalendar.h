#pragma once
// The daily-reward calendar: a panel of calendar days, one claim a day. A claim pays the day's
// reward into the coin balance and moves the calendar on a day (back to the first after the
// last). Times come from the network time while the network is reachable and a lookup has
// answered, else from the device's clock.
//
// Saved under the keys the game lists with its others: "_timer" (empty before the first claim,
// "Standby" right after one, else the time left as "HH:MM:SS" when the panel last set its
// countdown), "_date" (the day number, days since 1970-01-01, of that moment), "LastReward"
// (the day claimed last), "LastRewardTime" (its time, ISO 8601 with fraction and offset,
// "2025-01-01T12:00:00.0000000+00:00") and "DebugTime" (whole hours added to the clock for
// tests, written at every claim and read back at start).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace engine {

class DailyRewardCalendar : public Behaviour {
 public:
  static constexpr const char* kTypeName = "DailyRewardCalendar";
  using TimePoint = std::chrono::system_clock::time_point;

  /// Coins of each calendar day, in order.
  List<int> rewards;
  /// One mark per day, shown on the days claimed in the current round.
  List<Ref<GameObject>> claimedMarks;
  Ref<GameObject> claimButton;
  /// "HH:MM:SS" until the next claim, or `readyText`.
  Ref<Text> timerText;
  std::string readyText = "Claim!";
  std::string scoreKey = "Score";
  float hoursBetweenClaims = 24;
  int debugHours = 0;
  /// The panel the close button hides (the calendar's own object when empty).
  Ref<GameObject> panel;

  void Start() override;
  void Update() override;
  /// Bound to the claim button; refused (logged) while the countdown runs.
  void Claim();
  void Close() { (panel ? *panel : GetGameObject()).SetActive(false); }

  bool IsClaimable() const { return claimable_; }
  /// The day the next claim pays.
  int NextDay() const { return nextDay_; }

  /// "2025-01-01T12:00:00.0000000+00:00".
  static std::string FormatRoundTrip(TimePoint t);
  /// The time written by FormatRoundTrip (any offset, fraction optional); nothing when the text is not one.
  static std::optional<TimePoint> ParseRoundTrip(std::string_view text);
  /// A local date and time read as if it were UTC.
  static TimePoint FromLocal(const LocalTime& t);

  static void Describe(TypeBuilder<DailyRewardCalendar>& t);

 private:
  TimePoint Now() const;
  /// Reads the last claim and sets the button, the marks and the countdown from it.
  void Configure(bool save);
  void ShowCountdown(TimePoint now);

  bool claimable_ = false;
  int nextDay_ = 0;
  std::optional<TimePoint> nextClaim_;
};

}  // namespace engine
