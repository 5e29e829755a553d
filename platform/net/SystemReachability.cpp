/*
 * Walks the system's interface list and stops at the first running, non-loopback one with an IPv4
 * or IPv6 address.
 */
#include "platform/net/SystemReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {

Reachability SystemReachability::GetReachability() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  bool up = false;
  for (const ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // An entry may carry no address, so the null test comes before the family is read.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) {
      continue;
    }
    up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return up ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
}

}  // namespace engine
