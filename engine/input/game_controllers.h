#pragma once
// The controllers SDL's game controller layer reports, opened as they are plugged in and
// closed as they go. SDL types stay in the .cpp.

#include <map>

namespace vt {

class GameControllers {
 public:
  GameControllers() = default;
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  // `deviceIndex` from SDL_CONTROLLERDEVICEADDED; false (logged) when it cannot be opened.
  bool open(int deviceIndex);
  // `instanceId` from SDL_CONTROLLERDEVICEREMOVED.
  void close(int instanceId);
  int count() const { return int(open_.size()); }

 private:
  std::map<int, void*> open_;  // instance id -> SDL_GameController*
};

}  // namespace vt
