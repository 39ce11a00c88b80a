#pragma once
// The fingerprint of a run's state: the scene and clock, every registered static, the store,
// the object tree (active flags, exact placements, every registered field) and each physics
// body's motion. Two runs that end in the same state give the same hash; it only reads.

#include <string>

namespace vt {
class Engine;
}

namespace vt::app {

// Sixteen hex digits.
std::string stateHash(Engine& engine);

}  // namespace vt::app
