#pragma once
// How the device reaches the internet, as the game decides whether to fetch its catalogue.

namespace engine {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalNetwork };

class ReachabilityService {
 public:
  virtual ~ReachabilityService() = default;
  /// The state now; it can change from one call to the next.
  virtual Reachability GetReachability() const = 0;
};

/// The headless form: what a test sets; not reachable until then, so a run never waits on a
/// network it did not ask for.
class HeadlessReachability final : public ReachabilityService {
 public:
  Reachability GetReachability() const override { return state_; }
  void SetReachability(Reachability state) { state_ = state; }

 private:
  Reachability state_ = Reachability::NotReachable;
};

}  // namespace engine
