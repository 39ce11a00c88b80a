#include "app/start_clock.h"

#include <chrono>

namespace vt::app {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point g_start;

// Runs before any other static constructor of the program.
__attribute__((constructor(101))) void noteStart() {
  g_start = Clock::now();
}

}  // namespace

double millisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
}

}  // namespace vt::app
