#pragma once
// How the process gives memory back. Sprites, text and sounds live in large blocks that come
// and go with scenes; by default the C library keeps such blocks after their first free and
// serves later ones from its heap, so memory a scene gave back never leaves the process.

#include <string>

#include "engine/core/engine_system.h"

namespace vt::app {

// Large blocks (256 KB and more) always come from the system and go back to it when freed.
void returnFreedMemory();

// After each scene switch, hands the heap's free pages back to the system: the scene left
// behind freed many small blocks whose pages would otherwise stay resident.
class FreedMemoryReturner final : public EngineSystem {
 public:
  void onSceneLoaded(Engine&, const std::string&) override;
};

}  // namespace vt::app
