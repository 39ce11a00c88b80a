#pragma once
// The engine's input: pointer, touches, keys, back key and app pause/resume. Fed by SDL
// events in a window (see engine/ui/platform.h) or by injected events from the driver and
// tests; either way events wait in one queue and apply at the start of the next frame.
// Game code reads it through vt::Input (engine/input/input.h).

#include <deque>
#include <functional>
#include <memory>

#include "engine/core/engine_system.h"
#include "engine/input/game_controllers.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_event.h"
#include "engine/input/input_state.h"

union SDL_Event;

namespace vt {

class Engine;

struct InputOptions {
  // Losing window focus counts as going to the background (like a phone app switch).
  bool pauseOnFocusLoss = true;
};

enum class PointerAction { Down, Move, Up };

class InputSystem : public EngineSystem {
 public:
  // `engine` receives pause/resume and quit; it owns this system.
  explicit InputSystem(Engine& engine, InputOptions options = {});

  void onFrameStart(Engine& engine) override;

  const InputState& state() const { return state_; }

  // Injected input; x, y are screen pixels, origin bottom-left, y up.
  void injectPointer(PointerAction action, float x, float y, int button = 0);
  void injectTouch(int fingerId, TouchPhase phase, float x, float y);
  // A press and release: down for exactly one frame, up the next.
  void injectKey(KeyCode key);
  void injectKeyDown(KeyCode key);
  void injectKeyUp(KeyCode key);
  void injectPadButton(PadButton button, bool down);
  // -1..1 for sticks (y up), 0..1 for triggers; out of range is clamped.
  void injectPadAxis(PadAxis axis, float value);
  // A pointer event the game makes from keys or a stick (InputEvent::synthesized): it plays
  // as a drag in the world and is never a press on the UI.
  void synthesizePointer(PointerAction action, float x, float y);

  // A component that plays with the arrow and fire keys this frame keeps the UI's focus
  // navigation off them; the claim holds through the next frame's start.
  void claimPlayKeys();
  // See Input::takeBackKey.
  bool takeBackKey();
  bool playKeysClaimed() const;
  // The app goes to the background (true) or comes back; delivered to the engine at once.
  void injectPause(bool paused);
  // Any event as an observer heard it (a replay): queued, or a pause change for the app kinds.
  void injectEvent(const InputEvent& event);

  // Translates one SDL event. Window positions are scaled by `pixelsPerPoint` and flipped
  // to y up with the drawable height given by setScreenSize.
  void handleSdlEvent(const SDL_Event& event);
  void setScreenSize(int widthPixels, int heightPixels, float pixelsPerPoint = 1);

  // Written by the UI each frame before game code runs: the pointer is over a UI raycast
  // target, and the current press (from down to up) was taken by the UI.
  void setUiPointerState(bool overUi, bool pressTakenByUi);
  bool pointerOverUi() const { return overUi_; }
  bool pressTakenByUi() const { return pressTakenByUi_; }

  bool applicationPaused() const;

  // Hears every event as it enters the queue (injected or from SDL) and every change of the
  // app's pause, in order; the releases a pause makes by itself are not told. For recording.
  void setObserver(std::function<void(const InputEvent&)> observer) {
    observer_ = std::move(observer);
  }
  // Off: the window's input and focus are ignored (a replay plays alone); quit still counts.
  void setLiveInput(bool live) { liveInput_ = live; }

 private:
  void push(InputEvent::Kind kind, Vec2 position, int button = 0, int finger = 0,
            KeyCode key = KeyCode::None, float value = 0);
  void refreshPause();
  Vec2 fromWindow(float x, float y) const;
  Vec2 fromNormalized(float x, float y) const;

  Engine& engine_;
  InputOptions options_;
  InputState state_;
  std::deque<InputEvent> queue_;
  std::function<void(const InputEvent&)> observer_;
  bool liveInput_ = true;
  int width_ = 1280, height_ = 720;
  float pixelsPerPoint_ = 1;
  bool overUi_ = false, pressTakenByUi_ = false;
  long playKeysClaimFrame_ = -2;
  long backTakenFrame_ = -1;
  GameControllers controllers_;
  bool minimized_ = false, background_ = false, unfocused_ = false, injectedPause_ = false;
};

}  // namespace vt
