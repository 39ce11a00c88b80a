/*
 * Turns driver commands into events injected into the engine's input system. Each method first
 * fetches that system, and returns false with a message in error when it is absent or the command
 * makes no sense. Pointer and touch positions arrive as fractions of the screen and are scaled to
 * pixels here. The object remembers the last pointer position and the touches that are down,
 * because later calls are interpreted against them. Only tap runs frames itself; after the others
 * the caller must advance the game.
 */
#include "app/driver_input.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/printable.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_key_map.h"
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
  // A release happens where the pointer last was, so the x and y passed with it are ignored.
  if (phase == Phase::Release) {
    x = lastX_;
    y = lastY_;
  }
  lastX_ = x;
  lastY_ = y;
  PointerAction action = phase == Phase::Press  ? PointerAction::Down
                         : phase == Phase::Move ? PointerAction::Move
                                                : PointerAction::Up;
  // On a screen 1280 wide, x = 0.5 becomes pixel 640.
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
  // The phase follows from whether the id is already down: down, down, up for one id gives Began,
  // Moved, Ended. Lifting removes the id, so its next down begins a new touch.
  TouchPhase phase = !down ? TouchPhase::Ended : known ? TouchPhase::Moved : TouchPhase::Began;
  if (down && !known) touchesDown_.push_back(id);
  if (!down) std::erase(touchesDown_, id);
  input->injectTouch(id, phase, x * float(Screen::width()), y * float(Screen::height()));
  return true;
}

bool DriverInput::key(const std::string& name, KeyAction action, std::string& error) {
  InputSystem* input = inputOf(engine_, error);
  if (!input) return false;
  std::optional<KeyCode> code = keyCodeFromName(name);
  if (!code) {
    error = "no key named '" + printable(name, 40) +
            "' (SDL key names: space, left, return, escape, f11, ...)";
    return false;
  }
  switch (action) {
    case KeyAction::Tap:
      input->injectKey(*code);
      break;
    case KeyAction::Down:
      input->injectKeyDown(*code);
      break;
    case KeyAction::Up:
      input->injectKeyUp(*code);
      break;
  }
  return true;
}

bool DriverInput::pad(const std::string& name, std::optional<float> value, std::string& error) {
  InputSystem* input = inputOf(engine_, error);
  if (!input) return false;
  // Buttons are tried before axes, so a name known to both would act as a button.
  if (std::optional<PadButton> button = padButtonFromName(name)) {
    if (value && *value != 0 && *value != 1) {
      error = "a pad button is 1 (down) or 0 (up)";
      return false;
    }
    // Without a value the button is pressed and released in one call, with no frame run between
    // the two events.
    if (!value) {
      input->injectPadButton(*button, true);
      input->injectPadButton(*button, false);
    } else {
      input->injectPadButton(*button, *value == 1);
    }
    return true;
  }
  if (std::optional<PadAxis> axis = padAxisFromName(name)) {
    if (!value) {
      error = std::string("pad ") + padAxisName(*axis) + " needs a value from -1 to 1";
      return false;
    }
    input->injectPadAxis(*axis, *value);
    return true;
  }
  error = "no pad button or axis named '" + printable(name, 40) +
          "' (a, b, x, y, start, back, dpup, dpdown, dpleft, dpright, leftx, lefty, ...)";
  return false;
}

bool DriverInput::tap(GameObject& element, std::string& error) {
  InputSystem* input = inputOf(engine_, error);
  if (!input) return false;
  if (!element.activeInHierarchy()) {
    error = "'" + element.transform().path() + "' is not active";
    return false;
  }
  // Taken once, before any frame runs. The press may move or destroy the element, and the release
  // must still land on the same point without using the element again.
  std::optional<Vec2> at = UiSystem::screenPointOf(element);
  if (!at) {
    error = "'" + element.transform().path() + "' is not a UI element";
    return false;
  }
  input->injectPointer(PointerAction::Down, at->x, at->y);
  // The press needs a frame of its own, so that the game sees the button held before it is
  // released.
  advanceFrame_();
  input->injectPointer(PointerAction::Up, at->x, at->y);
  advanceFrame_();
  return true;
}

}  // namespace vt::app
