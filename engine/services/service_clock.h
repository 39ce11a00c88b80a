#pragma once
// The wall clock the services read (reminders, the rate popup's days of play), in seconds
// since the epoch. Test runs switch it to a manual clock that only advance() moves, so two
// hours of background pass in one driver command.

namespace vt {

class ServiceClock {
 public:
  static double now();
  // Freezes the clock at the current time; advance() then moves it.
  static void useManual();
  // A manual clock standing at `secondsSinceEpoch` (a replay restarts the recorded clock).
  static void useManualAt(double secondsSinceEpoch);
  static void useSystem();
  static bool isManual();
  // Moves a manual clock forward (a real clock ignores it); negative steps are ignored.
  static void advance(double seconds);
};

}  // namespace vt
