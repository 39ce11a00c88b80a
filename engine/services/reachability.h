#pragma once
// Whether the device has a network: a non-loopback interface that is up and running with an
// address (getifaddrs). Tests and the driver switch to a fixed answer.

#include <optional>

namespace vt {

class Reachability {
 public:
  // The fixed answer when set, else the interfaces' state, read again at most every
  // kRereadSeconds of the service clock.
  static bool isReachable();
  static constexpr double kRereadSeconds = 1;
  // Sets (or with nullopt clears) a fixed answer.
  static void setFixed(std::optional<bool> reachable);
  static std::optional<bool> fixed();
  // What the interfaces say, ignoring any fixed answer.
  static bool interfacesUp();
};

}  // namespace vt
