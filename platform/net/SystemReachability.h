#pragma once
// The real reachability: whether some network interface other than loopback is up and has an
// address. It says a network is there, not that a given server answers (a request says that).

#include "platform/core/ReachabilityService.h"

namespace engine {

class SystemReachability final : public ReachabilityService {
 public:
  /// ViaLocalNetwork when an interface is up with an address, else NotReachable. A device here
  /// cannot tell a carrier from a local network, so ViaCarrier is never given.
  Reachability GetReachability() const override;
};

}  // namespace engine
