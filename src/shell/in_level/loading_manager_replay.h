#pragma once
// The rope game's replay loading screen: before loading it reports the replay and asks the
// rope game to restart its level.

#include "src/shell/loading_manager.h"

namespace vt {

class loadingmanager_replay : public loadingmanager {
 public:
  void Start() override;
};

}  // namespace vt
