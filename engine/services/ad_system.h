#pragma once
// Runs the ad layer once a frame on real time, so open ads count down while game time stands.

#include "engine/core/engine_system.h"

namespace vt {

class AdSystem : public EngineSystem {
 public:
  void onUpdate(Engine& engine) override;
};

}  // namespace vt
