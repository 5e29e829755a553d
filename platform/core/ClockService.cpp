/*
 * Reads local time from the device on each call, and derives network time from one stored reading
 * plus the steady-clock time since.
 */
#include "platform/core/ClockService.h"

#include <ctime>

namespace engine {

LocalTime SystemClock::GetLocalTime() const {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  localtime_r(&now, &parts);
  // std::tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::optional<NetworkTime> SystemClock::GetNetworkTime() const {
  if (!network_) return std::nullopt;
  auto elapsed = std::chrono::steady_clock::now() - networkSetAt_;
  return *network_ + std::chrono::duration_cast<NetworkTime::duration>(elapsed);
}

void SystemClock::SetNetworkTime(NetworkTime now) {
  network_ = now;
  networkSetAt_ = std::chrono::steady_clock::now();
}

}  // namespace engine
