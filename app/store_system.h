#pragma once
// Ties the save store to the frame: the keys changed during a frame are committed in one
// transaction at its end; the store is flushed when the app is paused and when it quits.

#include "engine/core/engine_system.h"

namespace vt::app {

class StoreSystem final : public EngineSystem {
 public:
  void onFrameEnd(Engine&) override;
  void onApplicationPause(Engine&, bool paused) override;
  void onQuit(Engine&) override;
};

}  // namespace vt::app
