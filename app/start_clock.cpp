#include "app/start_clock.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

namespace vt::app {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point g_start;

#if defined(__linux__)
// How long before now the kernel started this process: field 22 of /proc/self/stat, in clock
// ticks since boot, against the boot clock. Negative when it cannot be told.
double secondsSinceKernelStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1;
  size_t name = stat.rfind(')');  // the program name may hold spaces and parentheses
  if (name == std::string::npos) return -1;
  std::istringstream fields(stat.substr(name + 1));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long ticks = 0;
  long perSecond = sysconf(_SC_CLK_TCK);
  timespec boot{};
  if (!(fields >> ticks) || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1;
  return double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9 - double(ticks) / double(perSecond);
}
#endif

// Runs before any other static constructor of the program.
__attribute__((constructor(101))) void noteStart() {
  g_start = Clock::now();
#if defined(__linux__)
  // Loading takes milliseconds; anything else is a clock or /proc that cannot be trusted.
  if (double loaded = secondsSinceKernelStart(); loaded >= 0 && loaded < 10)
    g_start -= std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(loaded));
#endif
}

}  // namespace

double millisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
}

}  // namespace vt::app
