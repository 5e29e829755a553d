// The clocks: the headless one holds still, the real one follows the system and carries a
// network time forward once a source has given one.

#include "platform/core/ClockService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(HeadlessClock, HoldsTheTimesItIsGivenAndKnowsNoNetworkTimeUntilOneIsSet) {
  HeadlessClock clock;
  EXPECT_EQ(clock.GetLocalTime(), HeadlessClock::kDefaultTime);
  EXPECT_FALSE(clock.GetNetworkTime());

  LocalTime evening{2026, 12, 31, 23, 59, 59};
  clock.SetLocalTime(evening);
  NetworkTime noon = std::chrono::sys_days{std::chrono::year{2026} / 6 / 1} + 12h;
  clock.SetNetworkTime(noon);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(clock.GetLocalTime(), evening);
  EXPECT_EQ(clock.GetNetworkTime(), noon);  // exactly, however long the test took

  clock.ForgetNetworkTime();
  EXPECT_FALSE(clock.GetNetworkTime());
}

TEST(SystemClock, LocalTimeIsTheSystemsInItsTimeZone) {
  SystemClock clock;
  std::time_t before = std::time(nullptr);
  LocalTime now = clock.GetLocalTime();
  std::time_t after = std::time(nullptr);
  std::tm parts{};
  parts.tm_year = now.year - 1900;
  parts.tm_mon = now.month - 1;
  parts.tm_mday = now.day;
  parts.tm_hour = now.hour;
  parts.tm_min = now.minute;
  parts.tm_sec = now.second;
  parts.tm_isdst = -1;
  std::time_t read = std::mktime(&parts);  // mktime reads local time, as the clock wrote it
  EXPECT_GE(read, before);
  EXPECT_LE(read, after);
}

TEST(SystemClock, NetworkTimeIsUnknownUntilSetThenAdvancesWithRealTime) {
  SystemClock clock;
  EXPECT_FALSE(clock.GetNetworkTime());
  NetworkTime reported = std::chrono::sys_days{std::chrono::year{2026} / 6 / 1} + 12h;
  clock.SetNetworkTime(reported);
  std::this_thread::sleep_for(50ms);
  auto read = clock.GetNetworkTime();
  ASSERT_TRUE(read);
  EXPECT_GE(*read - reported, 50ms);
  EXPECT_LT(*read - reported, 10s);
}

}  // namespace
}  // namespace engine
