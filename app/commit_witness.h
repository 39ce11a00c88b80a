#pragma once
// For crash tests: every frame stamps its number into the save ("veltrane.commitWitness")
// before the frame's commit and, once the commit went through, prints "committed N" on
// stdout (flushed). After a kill, the save must hold at least the last number printed.
// Add it after the StoreSystem.

#include "engine/core/engine_system.h"

namespace vt::app {

inline constexpr char kCommitWitnessKey[] = "veltrane.commitWitness";

class CommitWitness final : public EngineSystem {
 public:
  void onLateUpdate(Engine& engine) override;
  void onFrameEnd(Engine& engine) override;
};

}  // namespace vt::app
