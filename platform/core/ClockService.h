#pragma once
// Wall-clock time for what the game dates (daily rewards): the device's local time and the
// network's time. Game time is World::GetTime, never this.

#include <chrono>
#include <optional>

namespace engine {

/// A date and time of day on the device's clock, in its time zone.
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0, minute = 0, second = 0;
  constexpr bool operator==(const LocalTime&) const = default;
};

using NetworkTime = std::chrono::system_clock::time_point;

class ClockService {
 public:
  virtual ~ClockService() = default;
  virtual LocalTime GetLocalTime() const = 0;
  /// The time a network source reported, carried forward; nothing until a source has set it
  /// (the game must not trust the device's clock in its place).
  virtual std::optional<NetworkTime> GetNetworkTime() const = 0;
  /// Called by the source (a time lookup) with the time it read, in UTC.
  virtual void SetNetworkTime(NetworkTime now) = 0;
};

/// The real form: the system clock, and the network time advanced by the time elapsed since
/// it was set (a steady clock, so a change of the device's clock does not move it).
class SystemClock final : public ClockService {
 public:
  LocalTime GetLocalTime() const override;
  std::optional<NetworkTime> GetNetworkTime() const override;
  void SetNetworkTime(NetworkTime now) override;

 private:
  std::optional<NetworkTime> network_;
  std::chrono::steady_clock::time_point networkSetAt_{};
};

/// The headless form: fixed times that only calls change, so a run plays the same each day.
class HeadlessClock final : public ClockService {
 public:
  static constexpr LocalTime kDefaultTime{2025, 1, 1, 12, 0, 0};

  LocalTime GetLocalTime() const override { return local_; }
  void SetLocalTime(LocalTime time) { local_ = time; }
  /// Exactly the time set; it does not advance.
  std::optional<NetworkTime> GetNetworkTime() const override { return network_; }
  void SetNetworkTime(NetworkTime now) override { network_ = now; }
  /// Back to unknown, as before any source answered.
  void ForgetNetworkTime() { network_.reset(); }

 private:
  LocalTime local_ = kDefaultTime;
  std::optional<NetworkTime> network_;
};

}  // namespace engine
