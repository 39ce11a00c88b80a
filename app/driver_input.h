#pragma once
// The driver's pointer, touches, keys, gamepad and taps, fed to the engine's input system as
// the ordinary events a window would give it.

#include <functional>

#include "app/script_driver.h"

namespace vt {
class Engine;
}

namespace vt::app {

class DriverInput final : public InputInjector {
 public:
  // `advanceFrame` runs one frame (taps press in one frame and release in the next).
  DriverInput(Engine& engine, std::function<void()> advanceFrame);

  bool pointer(Phase phase, float x, float y, std::string& error) override;
  bool touch(int id, bool down, float x, float y, std::string& error) override;
  bool key(const std::string& name, KeyAction action, std::string& error) override;
  bool pad(const std::string& name, std::optional<float> value, std::string& error) override;
  bool tap(GameObject& element, std::string& error) override;

 private:
  Engine& engine_;
  std::function<void()> advanceFrame_;
  float lastX_ = 0, lastY_ = 0;
  std::vector<int> touchesDown_;
};

}  // namespace vt::app
