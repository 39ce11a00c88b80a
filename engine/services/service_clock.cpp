#include "engine/services/service_clock.h"

#include <chrono>

namespace vt {

namespace {
struct State {
  bool manual = false;
  double manualNow = 0;
};
State& state() {
  static State s;
  return s;
}
double systemNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

double ServiceClock::now() {
  return state().manual ? state().manualNow : systemNow();
}

void ServiceClock::useManual() {
  if (state().manual) return;
  state().manualNow = systemNow();
  state().manual = true;
}

void ServiceClock::useManualAt(double secondsSinceEpoch) {
  state().manualNow = secondsSinceEpoch;
  state().manual = true;
}

void ServiceClock::useSystem() {
  state().manual = false;
}

bool ServiceClock::isManual() {
  return state().manual;
}

void ServiceClock::advance(double seconds) {
  if (state().manual && seconds > 0) state().manualNow += seconds;
}

}  // namespace vt
