#pragma once
// A plain scene load through the running engine, for game code that has no engine at hand.

#include <string>

namespace vt {

// Switches at the end of the frame; without a running engine (a bare component test) it is
// ignored.
void loadScene(const std::string& name);

}  // namespace vt
