/*
 * Translates pad buttons and axes to and from their text names through two tables indexed by enum
 * value. Text to enum is a linear search that ignores case; enum to text is a bounds-checked
 * index.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vt {

namespace {
// The order must match PadButton, since a position here is the enum value: "back" sits at index 4,
// which is PadButton::Back. A name left out at the end would leave a null pointer, which the
// string comparison in find() cannot take.
constexpr std::array<const char*, kPadButtonCount> kButtonNames = {"a",
                                                                   "b",
                                                                   "x",
                                                                   "y",
                                                                   "back",
                                                                   "guide",
                                                                   "start",
                                                                   "leftstick",
                                                                   "rightstick",
                                                                   "leftshoulder",
                                                                   "rightshoulder",
                                                                   "dpup",
                                                                   "dpdown",
                                                                   "dpleft",
                                                                   "dpright"};
constexpr std::array<const char*, kPadAxisCount> kAxisNames = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// Takes each character as unsigned char because std::tolower is undefined for negative values,
// which a plain char can hold.
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// Lowers only the wanted name, so the table entries must be lowercase to match. "DPUp" becomes
// "dpup" and gives index 11, DPadUp; an unknown or empty name gives nullopt.
template <typename E, size_t N>
std::optional<E> find(const std::array<const char*, N>& names, std::string_view name) {
  std::string want = lower(name);
  for (size_t i = 0; i < N; ++i)
    if (want == names[i]) return E(i);
  return std::nullopt;
}
}  // namespace

std::optional<PadButton> padButtonFromName(std::string_view name) {
  return find<PadButton>(kButtonNames, name);
}
std::optional<PadAxis> padAxisFromName(std::string_view name) {
  return find<PadAxis>(kAxisNames, name);
}
const char* padButtonName(PadButton button) {
  return size_t(button) < kButtonNames.size() ? kButtonNames[size_t(button)] : "?";
}
const char* padAxisName(PadAxis axis) {
  return size_t(axis) < kAxisNames.size() ? kAxisNames[size_t(axis)] : "?";
}

}  // namespace vt
