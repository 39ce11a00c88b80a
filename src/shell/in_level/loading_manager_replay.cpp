/*
 * Sends the rope game's current level to analytics as text, then raises the replay flag before the
 * inherited startLoading() begins the load.
 */
#include "src/shell/in_level/loading_manager_replay.h"

#include "engine/services/analytics.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"

namespace vt {

void loadingmanager_replay::Start() {
  Analytics::send("Replay_Corner", {{"Replay", std::to_string(rope::LevelsHandler_Gibbet::level)}});
  rope::GibbetGameScript::isReplay = true;
  startLoading();
}

}  // namespace vt
