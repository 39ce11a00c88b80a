#include "app/commit_witness.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/store/store_access.h"

namespace vt::app {

namespace {
// The stamp fits a stored integer however long the run.
int stamp(uint64_t frame) {
  return int(frame % 2'000'000'000u);
}
}  // namespace

void CommitWitness::onLateUpdate(Engine& engine) {
  store().setInt(kCommitWitnessKey, stamp(engine.time().frameCount));
}

void CommitWitness::onFrameEnd(Engine& engine) {
  // The store system committed just before; a pending stamp means the commit failed.
  if (!store().hasPendingChanges()) {
    std::printf("committed %d\n", stamp(engine.time().frameCount));
    std::fflush(stdout);
  }
}

}  // namespace vt::app
