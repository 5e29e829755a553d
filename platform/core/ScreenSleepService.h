#pragma once
// Whether the screen may dim and sleep while the game runs (play keeps it awake).

#include <vector>

namespace engine {

enum class ScreenSleep { SystemSetting, Never };

class ScreenSleepService {
 public:
  virtual ~ScreenSleepService() = default;
  virtual void SetScreenSleep(ScreenSleep mode) = 0;
  /// The last mode set; the system's setting until then.
  virtual ScreenSleep GetScreenSleep() const = 0;
};

/// The headless form: no screen; it records every mode set, in order.
class HeadlessScreenSleep final : public ScreenSleepService {
 public:
  void SetScreenSleep(ScreenSleep mode) override { history_.push_back(mode); }
  ScreenSleep GetScreenSleep() const override {
    return history_.empty() ? ScreenSleep::SystemSetting : history_.back();
  }
  const std::vector<ScreenSleep>& GetHistory() const { return history_; }

 private:
  std::vector<ScreenSleep> history_;
};

}  // namespace engine
