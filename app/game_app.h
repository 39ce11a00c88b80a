#pragma once
// The veltrane program: settings, save store, engine with its systems, the first scene, then
// either the script driver, a fixed number of frames, or the real-time loop.

#include "app/options.h"

namespace vt::app {

// Returns the process exit code: 0 fine, 1 a failed run (bad script command, scene refused),
// 2 bad input on the command line or in the settings.
int runGame(const Options& options);

}  // namespace vt::app
