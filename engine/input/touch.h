#pragma once
// One finger on the screen, as game code reads it.

#include "engine/core/math.h"

namespace vt {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;        // screen pixels, origin bottom-left, y up
  Vec2 deltaPosition;   // change since the previous frame
  float deltaTime = 0;  // seconds since the touch last changed (0 when it began)
};

}  // namespace vt
