#pragma once
// Pointer, touch and key state of one frame, kept as current/previous arrays and fed by a queue
// of events. A frame applies queued events in order until one would change the same button,
// key or finger a second time; that event and the rest wait for the next frame, so a press
// and release that arrive together are still seen as a press for one frame.

#include <array>
#include <bitset>
#include <deque>
#include <vector>

#include "engine/input/gamepad.h"
#include "engine/input/input_event.h"
#include "engine/input/touch.h"

namespace vt {

inline constexpr int kMouseButtonCount = 3;

class InputState {
 public:
  // Moves the current state to the previous one and applies what `queue` allows this frame;
  // `dt` is the frame's real time, for the touches' deltaTime.
  void beginFrame(std::deque<InputEvent>& queue, float dt);
  // Lets go of everything (the app went to the background): held touches end as Canceled,
  // buttons and keys are released. Seen in the next frame.
  void cancelAll(std::deque<InputEvent>& queue) const;

  // The primary pointer is the mouse or the first touch.
  bool mouseButton(int button) const { return valid(button) && buttons_[button]; }
  bool mouseButtonDown(int button) const {
    return valid(button) && buttons_[button] && !previousButtons_[button];
  }
  bool mouseButtonUp(int button) const {
    return valid(button) && !buttons_[button] && previousButtons_[button];
  }
  Vec2 mousePosition() const { return mousePosition_; }

  int touchCount() const { return int(touches_.size()); }
  // Touches in the order they began; ended ones stay listed for the frame they ended in.
  const Touch& touch(int index) const { return touches_.at(size_t(index)).touch; }

  // A pad's B is the back key too: it holds Escape.
  bool key(KeyCode k) const { return held(k, keys_, pad_); }
  bool keyDown(KeyCode k) const { return key(k) && !held(k, previousKeys_, previousPad_); }
  bool keyUp(KeyCode k) const { return !key(k) && held(k, previousKeys_, previousPad_); }
  // Keys and mouse buttons (a touch holds mouse button 0).
  bool anyKey() const;
  bool anyKeyDown() const;

  bool padButton(PadButton b) const { return pad_[size_t(b)]; }
  bool padButtonDown(PadButton b) const { return pad_[size_t(b)] && !previousPad_[size_t(b)]; }
  bool padButtonUp(PadButton b) const { return !pad_[size_t(b)] && previousPad_[size_t(b)]; }
  float padAxis(PadAxis a) const { return axes_[size_t(a)]; }
  // The primary pointer's press was made by the game from keys or a stick (see InputEvent).
  bool pointerSynthesized() const { return pointerSynthesized_; }

 private:
  struct TouchSlot {
    Touch touch;
    Vec2 frameStart;        // position when this frame began
    float sinceChange = 0;  // seconds since the touch last changed
    bool changedThisFrame = false;
  };
  static bool valid(int button) { return button >= 0 && button < kMouseButtonCount; }
  using KeyBits = std::bitset<kKeyCount>;
  using PadBits = std::bitset<kPadButtonCount>;
  static bool held(KeyCode k, const KeyBits& keys, const PadBits& pad) {
    return keys[size_t(k)] || (k == KeyCode::Escape && pad[size_t(PadButton::B)]);
  }
  TouchSlot* findTouch(int finger);
  // False when the event must wait for the next frame.
  bool apply(const InputEvent& e);
  void settleTouches(float dt);

  std::array<bool, kMouseButtonCount> buttons_{}, previousButtons_{};
  std::array<bool, kMouseButtonCount> buttonChanged_{};
  KeyBits keys_, previousKeys_, keyChanged_;
  PadBits pad_, previousPad_, padChanged_;
  std::array<float, kPadAxisCount> axes_{};
  bool pointerSynthesized_ = false;
  Vec2 mousePosition_;
  std::vector<TouchSlot> touches_;
  int primaryFinger_ = -1;
};

}  // namespace vt
