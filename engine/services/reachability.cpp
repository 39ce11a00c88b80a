/*
 * Tells whether the device has a network, from a fixed answer if one is set, otherwise by scanning
 * the system's interfaces. The scan is cached between calls, so a change of network can show up
 * late by kRereadSeconds.
 */
#include "engine/services/reachability.h"

#include "engine/services/service_clock.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace vt {

namespace {
std::optional<bool>& fixedAnswer() {
  static std::optional<bool> answer;
  return answer;
}
}  // namespace

bool Reachability::interfacesUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is tested before its
    // family is read below.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    int family = i->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}

bool Reachability::isReachable() {
  if (fixedAnswer()) return *fixedAnswer();
  // Reading the interfaces costs several system calls; game code asks every frame.
  static double readAt = -1e9;
  static bool up = false;
  double now = ServiceClock::now();
  // A clock that went back forces a new scan; otherwise the old answer would stand until the clock
  // caught up with readAt.
  if (now < readAt || now - readAt >= kRereadSeconds) {
    up = interfacesUp();
    readAt = now;
  }
  return up;
}

void Reachability::setFixed(std::optional<bool> reachable) {
  fixedAnswer() = reachable;
}

std::optional<bool> Reachability::fixed() {
  return fixedAnswer();
}

}  // namespace vt
