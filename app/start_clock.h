#pragma once
// When the process started. On Linux that is the start the kernel records for it (in its clock
// ticks, 10 ms, rounded down so a figure is never short), so the loading of the program and its
// shared libraries counts; elsewhere, and if that cannot be read, the moment the program's first
// static constructor runs.

namespace vt::app {

// Milliseconds of wall-clock time since the process started.
double millisecondsSinceStart();

}  // namespace vt::app
