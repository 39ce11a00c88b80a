#pragma once
// Small value types shared by the tween API.

#include <cstdint>

namespace vt {

// Names one tween for its whole life; ids are never reused, so a stale id is harmless.
struct TweenId {
  uint64_t value = 0;
  constexpr bool valid() const { return value != 0; }
  constexpr bool operator==(const TweenId&) const = default;
};

// What happens at the end of a loop: start over, or play backwards.
enum class LoopType { Restart, PingPong };

// How rotateZ reads its angle.
enum class RotateMode {
  Shortest,  // to the target angle the short way round: 350 -> 10 turns +20
  Fast,      // to the target angle numerically from the current angle read in [0, 360):
             // 350 -> 10 turns -340, 0 -> 720 makes two full turns
  By,        // by the given number of degrees from the current angle
};

}  // namespace vt
