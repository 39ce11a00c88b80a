#include "app/driver_input.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"

namespace vt::app {

namespace {
InputSystem* inputOf(Engine& engine, std::string& error) {
  InputSystem* input = engine.system<InputSystem>();
  if (!input) error = "this run has no input system";
  return input;
}
}  // namespace

DriverInput::DriverInput(Engine& engine, std::function<void()> advanceFrame)
    : engine_(engine), advanceFrame_(std::move(advanceFrame)) {}

bool DriverInput::pointer(Phase phase, float x, float y, std::string& error) {
  InputSystem* input = inputOf(engine_, error);
  if (!input) return false;
  if (phase == Phase::Release) {
    x = lastX_;
    y = lastY_;
  }
  lastX_ = x;
  lastY_ = y;
  PointerAction action = phase == Phase::Press  ? PointerAction::Down
                         : phase == Phase::Move ? PointerAction::Move
                                                : PointerAction::Up;
  input->injectPointer(action, x * float(Screen::width()), y * float(Screen::height()));
  return true;
}

bool DriverInput::touch(int id, bool down, float x, float y, std::string& error) {
  InputSystem* input = inputOf(engine_, error);
  if (!input) return false;
  bool known = std::find(touchesDown_.begin(), touchesDown_.end(), id) != touchesDown_.end();
  if (!down && !known) {
    error = "touch " + std::to_string(id) + " is not down";
    return false;
  }
  TouchPhase phase = !down ? TouchPhase::Ended : known ? TouchPhase::Moved : TouchPhase::Began;
  if (down && !known) touchesDown_.push_back(id);
  if (!down) std::erase(touchesDown_, id);
  input->injectTouch(id, phase, x * float(Screen::width()), y * float(Screen::height()));
  return true;
}

bool DriverInput::backKey(std::string& error) {
  InputSystem* input = inputOf(engine_, error);
  if (!input) return false;
  input->injectKey(KeyCode::Escape);
  return true;
}

bool DriverInput::tap(GameObject& element, std::string& error) {
  InputSystem* input = inputOf(engine_, error);
  if (!input) return false;
  if (!element.activeInHierarchy()) {
    error = "'" + element.transform().path() + "' is not active";
    return false;
  }
  std::optional<Vec2> at = UiSystem::screenPointOf(element);
  if (!at) {
    error = "'" + element.transform().path() + "' is not a UI element";
    return false;
  }
  input->injectPointer(PointerAction::Down, at->x, at->y);
  advanceFrame_();
  input->injectPointer(PointerAction::Up, at->x, at->y);
  advanceFrame_();
  return true;
}

}  // namespace vt::app
