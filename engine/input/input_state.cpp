/*
 * Turns a queue of input events into the state of one frame. beginFrame() saves the old state,
 * clears the change marks and feeds events to apply() until one has to wait, then settleTouches()
 * works out each touch's movement and phase. The first touch also drives mouse button 0 and the
 * mouse position. cancelAll() changes no state itself: it queues releases that a later
 * beginFrame() applies.
 */
#include "engine/input/input_state.h"

#include <algorithm>

namespace vt {

InputState::TouchSlot* InputState::findTouch(int finger) {
  for (TouchSlot& s : touches_)
    if (s.touch.fingerId == finger) return &s;
  return nullptr;
}

void InputState::beginFrame(std::deque<InputEvent>& queue, float dt) {
  // Copied before any event is applied, since the down and up queries compare the two sets.
  previousButtons_ = buttons_;
  previousKeys_ = keys_;
  previousPad_ = pad_;
  buttonChanged_ = {};
  keyChanged_.reset();
  padChanged_.reset();
  // Touches that ended last frame have been seen for that frame and go now. This also frees their
  // finger id for a new TouchDown.
  std::erase_if(touches_, [](const TouchSlot& s) {
    return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
  });
  // Stationary is the starting guess; apply() or settleTouches() replaces it when something
  // happens.
  for (TouchSlot& s : touches_) {
    s.frameStart = s.touch.position;
    s.changedThisFrame = false;
    s.touch.phase = TouchPhase::Stationary;
  }
  while (!queue.empty() && apply(queue.front())) queue.pop_front();
  settleTouches(dt);
}

// Returns false before changing anything, so the event can stay at the front of the queue and be
// tried again. Down, up and down of one key queued together take three frames: held, released,
// held.
bool InputState::apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::PointerDown:
    case K::PointerUp: {
      if (!valid(e.button)) return true;
      bool down = e.kind == K::PointerDown;
      // An event that leaves the button as it is uses up no change, so it never holds back the
      // queue.
      if (buttons_[e.button] == down) {
        mousePosition_ = e.position;
        return true;
      }
      if (buttonChanged_[e.button]) return false;
      buttonChanged_[e.button] = true;
      buttons_[e.button] = down;
      mousePosition_ = e.position;
      // Set only at the press, so it still describes the pointer while it is held and when it is
      // released.
      if (down && e.button == 0) pointerSynthesized_ = e.synthesized;
      return true;
    }
    case K::PointerMove:
      mousePosition_ = e.position;
      return true;
    case K::TouchDown: {
      if (TouchSlot* s = findTouch(e.finger)) {
        if (s->changedThisFrame || s->touch.phase == TouchPhase::Ended ||
            s->touch.phase == TouchPhase::Canceled)
          return false;
        s->touch.position = e.position;  // a repeated down is a move
        break;
      }
      bool becomesPrimary = primaryFinger_ < 0;
      // The first touch presses button 0. If that button already changed this frame, the touch
      // waits before a slot is added, or the retry would find a half-begun touch.
      if (becomesPrimary && buttonChanged_[0]) return false;
      TouchSlot slot;
      slot.touch = Touch{e.finger, TouchPhase::Began, e.position, {}, 0};
      slot.frameStart = e.position;
      slot.changedThisFrame = true;
      touches_.push_back(slot);
      if (becomesPrimary) {
        primaryFinger_ = e.finger;
        pointerSynthesized_ = false;
        // When the mouse already holds button 0, the touch takes over the pointer without a second
        // press.
        if (!buttons_[0]) {
          buttons_[0] = true;
          buttonChanged_[0] = true;
        }
        mousePosition_ = e.position;
      }
      break;
    }
    case K::TouchMove: {
      TouchSlot* s = findTouch(e.finger);
      if (!s) return true;
      if (s->touch.phase == TouchPhase::Ended || s->touch.phase == TouchPhase::Canceled)
        return false;
      s->touch.position = e.position;
      if (e.finger == primaryFinger_) mousePosition_ = e.position;
      break;
    }
    case K::TouchUp:
    case K::TouchCancel: {
      TouchSlot* s = findTouch(e.finger);
      if (!s) return true;
      // A touch that began this frame must be seen as Began for a frame before it can end.
      if (s->changedThisFrame) return false;
      bool isPrimary = e.finger == primaryFinger_;
      // Button 0 can also have been pressed by the mouse this frame; ending the primary touch now
      // would release it in the same frame.
      if (isPrimary && buttonChanged_[0] && buttons_[0]) return false;
      s->touch.position = e.position;
      s->touch.phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      s->changedThisFrame = true;
      if (isPrimary) {
        // Other fingers still down are not promoted; the next new touch becomes primary.
        primaryFinger_ = -1;
        mousePosition_ = e.position;
        if (buttons_[0]) {
          buttons_[0] = false;
          buttonChanged_[0] = true;
        }
      }
      break;
    }
    case K::KeyDown:
    case K::KeyUp: {
      size_t k = size_t(e.key);
      // The bitset's operator[] checks no bounds, so keys out of range are dropped here.
      if (e.key == KeyCode::None || k >= size_t(kKeyCount)) return true;
      bool down = e.kind == K::KeyDown;
      if (keys_[k] == down) return true;
      if (keyChanged_[k]) return false;
      keyChanged_[k] = true;
      keys_[k] = down;
      return true;
    }
    case K::PadButtonDown:
    case K::PadButtonUp: {
      if (e.button < 0 || e.button >= kPadButtonCount) return true;
      size_t b = size_t(e.button);
      bool down = e.kind == K::PadButtonDown;
      if (pad_[b] == down) return true;
      if (padChanged_[b]) return false;
      padChanged_[b] = true;
      pad_[b] = down;
      return true;
    }
    // Axes have no down or up to preserve, so readings never wait and the last one in a frame
    // stands.
    case K::PadAxis:
      if (e.button >= 0 && e.button < kPadAxisCount)
        axes_[size_t(e.button)] = std::clamp(e.value, -1.0f, 1.0f);
      return true;
    case K::AppPause:
    case K::AppResume:
      return true;
  }
  return true;
}

// Runs after all of the frame's events, so several moves add up to one delta: from (10,10) through
// (12,10) to (15,10) gives (5,0) and Moved. A touch that goes away and comes back within the frame
// stays Stationary.
void InputState::settleTouches(float dt) {
  for (TouchSlot& s : touches_) {
    Touch& t = s.touch;
    if (t.phase == TouchPhase::Began) {
      t.deltaPosition = {};
      t.deltaTime = 0;
      s.sinceChange = 0;
      continue;
    }
    s.sinceChange += dt;
    t.deltaPosition = t.position - s.frameStart;
    if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vec2{}) t.phase = TouchPhase::Moved;
    // Time gathers over still frames and is handed out at the next change: two still frames and
    // then a move, at 0.02 s each, give a deltaTime of 0.06.
    if (t.phase != TouchPhase::Stationary) {
      t.deltaTime = s.sinceChange;
      s.sinceChange = 0;
    }
  }
}

void InputState::cancelAll(std::deque<InputEvent>& queue) const {
  using K = InputEvent::Kind;
  for (const TouchSlot& s : touches_)
    if (s.touch.phase != TouchPhase::Ended && s.touch.phase != TouchPhase::Canceled)
      queue.push_back({K::TouchCancel, 0, s.touch.fingerId, s.touch.position, KeyCode::None});
  // Button 0 is skipped while a touch is primary, because that touch's cancel already releases it.
  for (int b = 0; b < kMouseButtonCount; ++b)
    if (buttons_[b] && !(b == 0 && primaryFinger_ >= 0))
      queue.push_back({K::PointerUp, b, 0, mousePosition_, KeyCode::None});
  for (int k = 0; k < kKeyCount; ++k)
    if (keys_[size_t(k)]) queue.push_back({K::KeyUp, 0, 0, {}, KeyCode(k)});
  for (int b = 0; b < kPadButtonCount; ++b)
    if (pad_[size_t(b)]) queue.push_back({K::PadButtonUp, b, 0, {}, KeyCode::None});
  // Without a zero reading a tilted stick would keep its last value.
  for (int a = 0; a < kPadAxisCount; ++a)
    if (axes_[size_t(a)] != 0) queue.push_back({K::PadAxis, a, 0, {}, KeyCode::None, 0});
}

bool InputState::anyKey() const {
  // Pad buttons count too, but sticks and triggers do not.
  return keys_.any() || pad_.any() ||
         std::any_of(buttons_.begin(), buttons_.end(), [](bool b) { return b; });
}

bool InputState::anyKeyDown() const {
  // Compares key by key, so a new press is found even while other keys stay held.
  if ((keys_ & ~previousKeys_).any() || (pad_ & ~previousPad_).any()) return true;
  for (int b = 0; b < kMouseButtonCount; ++b)
    if (mouseButtonDown(b)) return true;
  return false;
}

}  // namespace vt
