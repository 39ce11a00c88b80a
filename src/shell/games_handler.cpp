/*
 * Opens the scene behind a hub button, after checking the index and that the scene exists; either
 * failure is logged and the current scene stays.
 */
#include "src/shell/games_handler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace vt {

void GamesHandler::SelectGame(int index) {
  if (index < 0 || index >= int(_gamesData.size())) {
    logError("hub", "no game at button {}", index);
    return;
  }
  const std::string& scene = _gamesData[size_t(index)].gameName;
  if (!Engine::current()->scenes().hasScene(scene)) {
    logError("hub", "scene not found: '{}'", scene);
    return;
  }
  Engine::current()->scenes().loadScene(scene);
}

}  // namespace vt
