#pragma once
// When the process started, as near as the program itself can tell: the moment its first
// static constructor runs, before main() and everything else of ours (the loading of shared
// libraries just before it is not counted).

namespace vt::app {

// Milliseconds of wall-clock time since the process started.
double millisecondsSinceStart();

}  // namespace vt::app
