/*
 * Gives the services their time, either from the system clock or from a manual value that moves
 * only on request. The mode is shared by the whole process, and going back to the system clock
 * drops whatever was advanced.
 */
#include "engine/services/service_clock.h"

#include <chrono>

namespace vt {

namespace {
struct ClockState {
  bool manual = false;
  double manualNow = 0;
};
ClockState& clockState() {
  static ClockState s;
  return s;
}
double systemNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

double ServiceClock::now() {
  return clockState().manual ? clockState().manualNow : systemNow();
}

void ServiceClock::useManual() {
  // A clock that is already manual keeps its time; reading the system clock again would undo
  // earlier advances.
  if (clockState().manual) return;
  clockState().manualNow = systemNow();
  clockState().manual = true;
}

void ServiceClock::useManualAt(double secondsSinceEpoch) {
  clockState().manualNow = secondsSinceEpoch;
  clockState().manual = true;
}

void ServiceClock::useSystem() {
  clockState().manual = false;
}

bool ServiceClock::isManual() {
  return clockState().manual;
}

void ServiceClock::advance(double seconds) {
  if (clockState().manual && seconds > 0) clockState().manualNow += seconds;
}

}  // namespace vt
