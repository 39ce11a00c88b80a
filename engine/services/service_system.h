#pragma once
// Runs the services that need the frame: HTTP requests advance and end, due notifications
// are delivered.

#include "engine/core/engine_system.h"

namespace vt {

class ServiceSystem : public EngineSystem {
 public:
  void onUpdate(Engine& engine) override;
};

}  // namespace vt
