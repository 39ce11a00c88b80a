#pragma once
// Gamepad buttons and axes as the game reads them. Every connected controller feeds one
// logical pad (any pad's A is "A"); a controller unplugged lets go of what it held.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vt {

enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};
inline constexpr int kPadButtonCount = int(PadButton::Count);

// Sticks read -1..1 with y up (pushing a stick forward is positive); triggers 0..1.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kPadAxisCount = int(PadAxis::Count);

// Names as the driver writes them: "a", "b", "x", "y", "back", "guide", "start", "leftstick",
// "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright";
// axes "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger".
std::optional<PadButton> padButtonFromName(std::string_view name);
std::optional<PadAxis> padAxisFromName(std::string_view name);
const char* padButtonName(PadButton button);
const char* padAxisName(PadAxis axis);

}  // namespace vt
