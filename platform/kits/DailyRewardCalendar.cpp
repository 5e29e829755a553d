/*
 * Hands out one reward per waiting period, going through a list of days and starting again after
 * the last. The saved claim time and day index are the source of truth: Configure works out from
 * them the next day, whether it can be claimed and what the screen shows. Start calls it once,
 * Update calls it when the wait runs out, and Claim calls it after writing a new claim to the
 * preferences. All of them take the time from Now, so a debug shift moves the whole calendar.
 */
#include "platform/kits/DailyRewardCalendar.h"

#include <cstdio>

#include "platform/base/Log.h"
#include "platform/base/SaturatingAdd.h"
#include "platform/base/Text.h"

namespace engine {

namespace {
constexpr std::string_view kTimer = "_timer";
constexpr std::string_view kDate = "_date";
constexpr std::string_view kLastReward = "LastReward";
constexpr std::string_view kLastRewardTime = "LastRewardTime";
constexpr std::string_view kDebugTime = "DebugTime";
constexpr std::string_view kStandby = "Standby";

using std::chrono::days;
using std::chrono::duration_cast;
using std::chrono::seconds;

// Hours are not wrapped into days: 90061 seconds give "25:01:01".
std::string Clock(long long totalSeconds) {
  char out[32];
  std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", totalSeconds / 3600, totalSeconds / 60 % 60,
                totalSeconds % 60);
  return out;
}
}  // namespace

DailyRewardCalendar::TimePoint DailyRewardCalendar::FromLocal(const LocalTime& t) {
  const std::chrono::year_month_day date{std::chrono::year{t.year}, std::chrono::month{static_cast<unsigned>(t.month)},
                                         std::chrono::day{static_cast<unsigned>(t.day)}};
  return std::chrono::sys_days{date} + std::chrono::hours{t.hour} + std::chrono::minutes{t.minute} + seconds{t.second};
}

std::string DailyRewardCalendar::FormatRoundTrip(TimePoint t) {
  // floor rather than a truncating cast, so a time before 1970 still gets a time of day that is
  // not negative.
  const auto day = std::chrono::floor<days>(t);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{duration_cast<std::chrono::microseconds>(t - day)};
  char out[64];
  // The fraction has seven digits, in units of 100 ns, hence microseconds times 10: 123456 becomes
  // ".1234560". Anything finer than a microsecond is dropped.
  std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld+00:00", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<long long>(time.subseconds().count()) * 10);
  return out;
}

std::optional<DailyRewardCalendar::TimePoint> DailyRewardCalendar::ParseRoundTrip(std::string_view text) {
  if (text.size() < 19 || text.size() > 64) return std::nullopt;
  const std::string s(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
  // %n is not counted in sscanf's result, so six conversions are expected. "2024-05-06T07:08:09"
  // is 19 characters; a one-digit month ends at 18 and is refused.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) != 6 || used != 19) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                         std::chrono::day{static_cast<unsigned>(d)}};
  // ok() refuses days such as 30 February. Second 60 is let through and rolls into the next
  // minute.
  if (!date.ok() || h > 23 || mi > 59 || sec > 60) return std::nullopt;
  std::size_t at = 19;
  long long ticks = 0;  // 100 ns
  if (at < s.size() && s[at] == '.') {
    int digits = 0;
    for (++at; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at, ++digits) {
      // Digits after the seventh are counted but dropped, and shorter fractions are padded below:
      // ".5" becomes 5000000 ticks, half a second.
      if (digits < 7) ticks = ticks * 10 + (s[at] - '0');
    }
    if (digits == 0) return std::nullopt;
    for (; digits < 7; ++digits) ticks *= 10;
  }
  int offsetMinutes = 0;
  if (at < s.size() && (s[at] == 'Z' || s[at] == 'z')) {
    ++at;
  } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
    int oh = 0, om = 0;
    // The offset must be exactly the last six characters. "+05:30" gives 330 minutes, which the
    // return subtracts, so 07:00+05:30 is 01:30 UTC. A text with no offset is read as UTC.
    if (s.size() != at + 6 || std::sscanf(s.c_str() + at + 1, "%2d:%2d", &oh, &om) != 2 || oh > 14 || om > 59) {
      return std::nullopt;
    }
    offsetMinutes = (s[at] == '-' ? -1 : 1) * (oh * 60 + om);
    at += 6;
  }
  if (at != s.size()) return std::nullopt;
  return std::chrono::sys_days{date} + std::chrono::hours{h} + std::chrono::minutes{mi} + seconds{sec} +
         duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds{ticks * 100}) -
         std::chrono::minutes{offsetMinutes};
}

DailyRewardCalendar::TimePoint DailyRewardCalendar::Now() const {
  const Services& services = GetWorld().GetServices();
  TimePoint now;
  const std::optional<NetworkTime> network = services.GetClock().GetNetworkTime();
  // A network time counts only while the network is also reachable.
  if (network && services.GetReachability().GetReachability() != Reachability::NotReachable) {
    now = *network;
  } else {
    now = FromLocal(services.GetClock().GetLocalTime());  // offline: the device's clock
  }
  return now + std::chrono::hours{debugHours};
}

void DailyRewardCalendar::Start() {
  // Read before Configure, because Now adds these hours to the time it returns.
  debugHours = Prefs().GetInt(kDebugTime, debugHours);
  Configure(true);
}

void DailyRewardCalendar::Configure(bool save) {
  const TimePoint now = Now();
  const std::string lastText = Prefs().GetString(kLastRewardTime);
  std::optional<TimePoint> last = ParseRoundTrip(lastText);
  // An empty text starts the calendar from day one without a warning.
  if (!lastText.empty() && !last) {
    Log::Warning(GetLabel() + ": the saved claim time " + Quote(lastText) +
                 " is no date; the calendar starts again from its first day");
  }
  const int lastDay = Prefs().GetInt(kLastReward, 0);
  const int dayCount = static_cast<int>(rewards.size());
  if (!last) {
    nextClaim_.reset();
    claimable_ = true;
    nextDay_ = 0;
  } else {
    // The floating-point hours are cast to the clock's own ticks, since their sum with a TimePoint
    // would not convert back to one implicitly.
    nextClaim_ = *last + duration_cast<std::chrono::system_clock::duration>(
                             std::chrono::duration<double, std::ratio<3600>>(hoursBetweenClaims));
    // The reward is due at the exact moment the wait ends, not just after it.
    claimable_ = now >= *nextClaim_;
    // A day the calendar does not have (a store edited by hand, fewer days than before) starts over.
    nextDay_ = lastDay >= 0 && lastDay < dayCount ? (lastDay + 1) % dayCount : 0;
  }
  // The marks show this round: none once the last day was claimed and the first is due.
  const bool roundDone = last && claimable_ && nextDay_ == 0;
  // Marks 0 to lastDay are lit, so a last claimed day of 2 lights three. After the final day is
  // claimed they all stay lit until the wait is over.
  for (long long i = 0; i < static_cast<long long>(claimedMarks.size()); ++i) {
    claimedMarks[i]->SetActive(last && !roundDone && i <= lastDay);
  }
  if (claimButton) claimButton->SetActive(claimable_);
  ShowCountdown(now);
  if (save) {
    // Only a snapshot of the remaining wait: the countdown itself is worked out from the saved
    // claim time.
    if (!claimable_ && nextClaim_) Prefs().SetString(kTimer, Clock(duration_cast<seconds>(*nextClaim_ - now).count()));
    // Whole days since 1 January 1970, so 2 January 1970 is stored as 1.
    Prefs().SetInt(kDate, static_cast<int>(std::chrono::floor<days>(now).time_since_epoch().count()));
  }
}

void DailyRewardCalendar::ShowCountdown(TimePoint now) {
  if (!timerText) return;
  if (claimable_ || !nextClaim_) {
    timerText->text = readyText;
    return;
  }
  // The cast drops part seconds, so the text reads 00:00:00 during the last second before the
  // reward is due.
  timerText->text = Clock(std::max<long long>(0, duration_cast<seconds>(*nextClaim_ - now).count()));
}

void DailyRewardCalendar::Update() {
  const TimePoint now = Now();
  // Configure refreshes the countdown text itself, so only the other branch has to. A reward
  // already claimable is not withdrawn here if the clock moves back.
  if (!claimable_ && nextClaim_ && now >= *nextClaim_) {
    Configure(false);
  } else {
    ShowCountdown(now);
  }
}

void DailyRewardCalendar::Claim() {
  if (!claimable_) {
    Log::Info(GetLabel() + ": the next reward is not due yet");
    return;
  }
  const TimePoint now = Now();
  const int reward = rewards[nextDay_];
  Prefs().SetInt(scoreKey, SaturatingAdd(Prefs().GetInt(scoreKey, 0), reward));
  // The zero-based day just claimed. With seven rewards, a saved 2 makes day 3 next and a saved 6
  // leads back to 0.
  Prefs().SetInt(kLastReward, nextDay_);
  Prefs().SetString(kLastRewardTime, FormatRoundTrip(now));
  Prefs().SetString(kTimer, kStandby);
  // The claim time saved above includes the debug shift. If a shift of 24 hours were lost on the
  // next start, the wait would last 24 hours longer.
  Prefs().SetInt(kDebugTime, debugHours);
  // Must follow the writes above, which it reads back, and it moves nextDay_ on. Passing false
  // keeps it from replacing the standby text just stored.
  Configure(false);
  Prefs().SetInt(kDate, static_cast<int>(std::chrono::floor<days>(now).time_since_epoch().count()));
}

// nextDay and claimable are results: Configure overwrites them, so a value set from outside lasts
// only until its next run.
void DailyRewardCalendar::Describe(TypeBuilder<DailyRewardCalendar>& t) {
  t.Field("rewards", &DailyRewardCalendar::rewards)
      .Field("claimedMarks", &DailyRewardCalendar::claimedMarks)
      .Field("claimButton", &DailyRewardCalendar::claimButton)
      .Field("timerText", &DailyRewardCalendar::timerText)
      .Field("readyText", &DailyRewardCalendar::readyText)
      .Field("scoreKey", &DailyRewardCalendar::scoreKey)
      .Field("hoursBetweenClaims", &DailyRewardCalendar::hoursBetweenClaims)
      .Field("debugHours", &DailyRewardCalendar::debugHours)
      .Field("panel", &DailyRewardCalendar::panel)
      .Field("nextDay", &DailyRewardCalendar::nextDay_)
      .Field("claimable", &DailyRewardCalendar::claimable_)
      .Operation("Claim", &DailyRewardCalendar::Claim)
      .Operation("Close", &DailyRewardCalendar::Close);
}

}  // namespace engine
