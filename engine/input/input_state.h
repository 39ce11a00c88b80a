#pragma once
// Pointer, touch and key state of one frame, kept as current/previous arrays and fed by a queue
// of events. A frame applies queued events in order until one would change the same button,
// key or finger a second time; that event and the rest wait for the next frame, so a press
// and release that arrive together are still seen as a press for one frame.

#include <array>
#include <bitset>
#include <deque>
#include <vector>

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

  bool key(KeyCode k) const { return keys_[size_t(k)]; }
  bool keyDown(KeyCode k) const { return keys_[size_t(k)] && !previousKeys_[size_t(k)]; }
  bool keyUp(KeyCode k) const { return !keys_[size_t(k)] && previousKeys_[size_t(k)]; }
  // Keys and mouse buttons (a touch holds mouse button 0).
  bool anyKey() const;
  bool anyKeyDown() const;

 private:
  struct TouchSlot {
    Touch touch;
    Vec2 frameStart;        // position when this frame began
    float sinceChange = 0;  // seconds since the touch last changed
    bool changedThisFrame = false;
  };
  static bool valid(int button) { return button >= 0 && button < kMouseButtonCount; }
  TouchSlot* findTouch(int finger);
  // False when the event must wait for the next frame.
  bool apply(const InputEvent& e);
  void settleTouches(float dt);

  std::array<bool, kMouseButtonCount> buttons_{}, previousButtons_{};
  std::array<bool, kMouseButtonCount> buttonChanged_{};
  std::bitset<kKeyCount> keys_, previousKeys_, keyChanged_;
  Vec2 mousePosition_;
  std::vector<TouchSlot> touches_;
  int primaryFinger_ = -1;
};

}  // namespace vt
