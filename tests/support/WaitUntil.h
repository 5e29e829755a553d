#pragma once
// Waiting in tests: a test never waits for a time to pass, it waits for something to happen. The
// limit is far more than any step takes on a loaded machine; it only turns a hang into a failure.

#include <chrono>
#include <thread>

namespace testing_support {

inline constexpr std::chrono::seconds kPatience{30};

/// Waits until `done()` holds, looking again every millisecond: true when it did within `limit`.
template <class Done>
bool WaitUntil(Done&& done, std::chrono::steady_clock::duration limit = kPatience) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testing_support
