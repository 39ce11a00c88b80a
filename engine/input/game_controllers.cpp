/*
 * Holds SDL game controllers open from plug-in to unplug, keyed by joystick instance id. Opening
 * turns a device index into that id, closing looks the id up, and the destructor closes what is
 * left.
 */
#include "engine/input/game_controllers.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace vt {

GameControllers::~GameControllers() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

bool GameControllers::open(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    logWarning("input", "cannot open game controller {}: {}", deviceIndex, SDL_GetError());
    return false;
  }
  // The device index shifts as pads come and go; the instance id stays with one connection, and
  // removals are reported by it.
  int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (open_.count(id)) {
    SDL_GameControllerClose(pad);  // already open; SDL counts references
    return true;
  }
  open_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  logInfo("input", "game controller connected: {}", name ? name : "unnamed");
  return true;
}

void GameControllers::close(int instanceId) {
  auto it = open_.find(instanceId);
  if (it == open_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
  open_.erase(it);
  logInfo("input", "game controller {} disconnected", instanceId);
}

}  // namespace vt
