/*
 * Turns SDL events and injected input into InputEvents on one queue, and works out when the app
 * counts as paused. Events go in through push, which also tells the observer, except synthesized
 * pointer events, which are queued directly. onFrameStart then hands the queue to state_, so
 * readers see an event at a later frame start and not at the moment it arrives. Pause changes skip
 * the queue: each cause has its own flag, and refreshPause gives the engine the combined result at
 * once. Positions are converted to screen pixels on entry, so setScreenSize must be current before
 * SDL events are handled.
 */
#include "engine/input/input_system.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/input/sdl_key_map.h"

#include <algorithm>

namespace vt {

InputSystem::InputSystem(Engine& engine, InputOptions options)
    : engine_(engine), options_(options) {}

void InputSystem::onFrameStart(Engine& engine) {
  // Unscaled time keeps input timing independent of the game's time scale.
  state_.beginFrame(queue_, engine.time().unscaledDeltaTime);
}

void InputSystem::push(InputEvent::Kind kind, Vec2 position, int button, int finger, KeyCode key,
                       float value) {
  // The values follow InputEvent's order, not the parameters': button and finger come before
  // position.
  queue_.push_back(InputEvent{kind, button, finger, position, key, value});
  // The observer gets a reference into the queue, so it must copy an event it wants to keep.
  if (observer_) observer_(queue_.back());
}

void InputSystem::injectPointer(PointerAction action, float x, float y, int button) {
  using K = InputEvent::Kind;
  K kind = action == PointerAction::Down ? K::PointerDown
           : action == PointerAction::Up ? K::PointerUp
                                         : K::PointerMove;
  push(kind, {x, y}, button);
}

void InputSystem::injectTouch(int fingerId, TouchPhase phase, float x, float y) {
  using K = InputEvent::Kind;
  switch (phase) {
    case TouchPhase::Began:
      push(K::TouchDown, {x, y}, 0, fingerId);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      // A resting finger is queued as a move too, carrying its position again.
      push(K::TouchMove, {x, y}, 0, fingerId);
      break;
    case TouchPhase::Ended:
      push(K::TouchUp, {x, y}, 0, fingerId);
      break;
    case TouchPhase::Canceled:
      push(K::TouchCancel, {x, y}, 0, fingerId);
      break;
  }
}

void InputSystem::injectKey(KeyCode key) {
  // Both events enter the queue in one call; spacing them over frames is left to state_ when it
  // applies the queue.
  injectKeyDown(key);
  injectKeyUp(key);
}
void InputSystem::injectKeyDown(KeyCode key) {
  push(InputEvent::Kind::KeyDown, {}, 0, 0, key);
}
void InputSystem::injectKeyUp(KeyCode key) {
  push(InputEvent::Kind::KeyUp, {}, 0, 0, key);
}

void InputSystem::injectPadButton(PadButton button, bool down) {
  // Pad events carry the button or axis index in the event's `button` field.
  push(down ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp, {}, int(button));
}

void InputSystem::injectPadAxis(PadAxis axis, float value) {
  push(InputEvent::Kind::PadAxis, {}, int(axis), 0, KeyCode::None, std::clamp(value, -1.0f, 1.0f));
}

void InputSystem::synthesizePointer(PointerAction action, float x, float y) {
  using K = InputEvent::Kind;
  InputEvent e;
  e.kind = action == PointerAction::Down ? K::PointerDown
           : action == PointerAction::Up ? K::PointerUp
                                         : K::PointerMove;
  e.position = {x, y};
  e.synthesized = true;
  // Bypasses push, so the observer does not hear it: a recording gets the keys or stick behind a
  // drag, not the drag made from them.
  queue_.push_back(e);
}

// Gives the Escape press to one caller per frame: the first gets true and stamps the frame number,
// and later calls in that frame get false.
bool InputSystem::takeBackKey() {
  long frame = long(engine_.time().frameCount);
  if (!state_.keyDown(KeyCode::Escape) || backTakenFrame_ == frame) return false;
  backTakenFrame_ = frame;
  return true;
}

void InputSystem::claimPlayKeys() {
  playKeysClaimFrame_ = long(engine_.time().frameCount);
}

bool InputSystem::playKeysClaimed() const {
  // A claim made in frame 10 holds in frames 10 and 11 and has lapsed by 12. The starting value of
  // -2 keeps frame 0 unclaimed.
  return playKeysClaimFrame_ + 1 >= long(engine_.time().frameCount);
}

void InputSystem::injectPause(bool paused) {
  // Sets only the injected cause, so injectPause(false) does not resume an app that is still
  // minimized.
  injectedPause_ = paused;
  refreshPause();
}

void InputSystem::injectEvent(const InputEvent& e) {
  // Pause kinds must not reach the queue; they go through the flag so that the engine and the
  // pause causes stay in step.
  if (e.kind == InputEvent::Kind::AppPause || e.kind == InputEvent::Kind::AppResume)
    return injectPause(e.kind == InputEvent::Kind::AppPause);
  push(e.kind, e.position, e.button, e.finger, e.key, e.value);
}

bool InputSystem::applicationPaused() const {
  return injectedPause_ || minimized_ || background_ || (options_.pauseOnFocusLoss && unfocused_);
}

// Call after changing any pause flag. It acts only when the combined result differs from the
// engine's, so losing focus and then being minimized pauses once, and the app resumes only when
// both causes are gone.
void InputSystem::refreshPause() {
  bool paused = applicationPaused();
  if (paused == engine_.applicationPaused()) return;
  // What was held when the app left is let go, as the touches of a backgrounded app end.
  if (paused) state_.cancelAll(queue_);
  // The observer is told directly, before the engine changes state.
  if (observer_) {
    InputEvent change;
    change.kind = paused ? InputEvent::Kind::AppPause : InputEvent::Kind::AppResume;
    observer_(change);
  }
  engine_.setApplicationPaused(paused);
}

void InputSystem::setScreenSize(int widthPixels, int heightPixels, float pixelsPerPoint) {
  width_ = widthPixels;
  height_ = heightPixels;
  pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

void InputSystem::setUiPointerState(bool overUi, bool pressTakenByUi) {
  overUi_ = overUi;
  pressTakenByUi_ = pressTakenByUi;
}

Vec2 InputSystem::fromWindow(float x, float y) const {
  // With a height of 1440 and a scale of 2, window point (100, 50) becomes (200, 1340).
  return {x * pixelsPerPoint_, float(height_) - y * pixelsPerPoint_};
}

Vec2 InputSystem::fromNormalized(float x, float y) const {
  // SDL gives finger positions as 0..1 from the top left: on 1280x720, (0.25, 0.25) becomes (320,
  // 540).
  return {x * float(width_), float(height_) * (1 - y)};
}

void InputSystem::handleSdlEvent(const SDL_Event& e) {
  using K = InputEvent::Kind;
  // Window and background events are dropped here too, so the pause flags keep their last values
  // while live input is off.
  if (!liveInput_) {
    if (e.type == SDL_QUIT) engine_.requestQuit();
    return;
  }
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // touches drive the pointer themselves
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      if (button < 0) return;
      push(e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp,
           fromWindow(float(e.button.x), float(e.button.y)), button);
      return;
    }
    case SDL_MOUSEMOTION:
      // Mouse motion that SDL makes from touches is skipped, or one finger would be queued twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      push(K::PointerMove, fromWindow(float(e.motion.x), float(e.motion.y)));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      K kind = e.type == SDL_FINGERDOWN ? K::TouchDown
               : e.type == SDL_FINGERUP ? K::TouchUp
                                        : K::TouchMove;
      push(kind, fromNormalized(e.tfinger.x, e.tfinger.y), 0, int(e.tfinger.fingerId));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Key repeats are dropped so that a held key counts as a single press.
      if (e.key.repeat) return;
      push(e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, {}, 0, 0,
           keyCodeFromScancode(e.key.keysym.scancode));
      return;
    case SDL_CONTROLLERDEVICEADDED:
      controllers_.open(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      controllers_.close(e.cdevice.which);
      // What the pad held is let go, as for a backgrounded app.
      for (int b = 0; b < kPadButtonCount; ++b)
        if (state_.padButton(PadButton(b))) push(K::PadButtonUp, {}, b);
      for (int a = 0; a < kPadAxisCount; ++a)
        if (state_.padAxis(PadAxis(a)) != 0) push(K::PadAxis, {}, a);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int button = padButtonFromSdl(e.cbutton.button);
      // kPadButtonCount is the mapper's answer for an unmapped button, so it must be caught before
      // it is used as an index.
      if (button >= kPadButtonCount) return;  // paddles and the like
      push(e.type == SDL_CONTROLLERBUTTONDOWN ? K::PadButtonDown : K::PadButtonUp, {}, button);
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int axis = padAxisFromSdl(e.caxis.axis);
      if (axis >= kPadAxisCount) return;
      // SDL's range is -32768..32767, so the lowest value divides to just under -1 and needs the
      // clamp.
      float v = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      // SDL's sticks grow downwards; the game's y is up.
      if (axis == int(PadAxis::LeftY) || axis == int(PadAxis::RightY)) v = -v;
      push(K::PadAxis, {}, axis, 0, KeyCode::None, v);
      return;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimized_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Recorded even when pauseOnFocusLoss is off; applicationPaused applies the option.
          unfocused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          unfocused_ = false;
          break;
        default:
          return;
      }
      refreshPause();
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    // SDL sends both a "will" and a "did" event; the second finds the pause state unchanged and
    // does nothing.
    case SDL_APP_DIDENTERBACKGROUND:
      background_ = true;
      refreshPause();
      return;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      refreshPause();
      return;
    case SDL_QUIT:
      engine_.requestQuit();
      return;
    default:
      return;
  }
}

}  // namespace vt
