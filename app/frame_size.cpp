/*
 * Converts between a frame size and its text form, refusing text that is not two plain numbers
 * joined by x or X, or a side out of range.
 */
#include "app/frame_size.h"

#include <charconv>

#include "engine/core/printable.h"

namespace vt::app {

namespace {
// A run of decimal digits as an int; empty for anything else (signs, spaces, overflow).
std::optional<int> digits(std::string_view s) {
  // Six digits at most, so the value (up to 999999) fits an int and from_chars cannot overflow.
  if (s.empty() || s.size() > 6) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}
}  // namespace

std::optional<FrameSize> parseFrameSize(std::string_view text, std::string& error) {
  size_t x = text.find_first_of("xX");
  // Splits at the first x; '1280x720x2' fails because '720x2' is not all digits.
  std::optional<int> w = x == std::string_view::npos ? std::nullopt : digits(text.substr(0, x));
  std::optional<int> h = x == std::string_view::npos ? std::nullopt : digits(text.substr(x + 1));
  if (!w || !h) {
    error = "'" + printable(std::string(text)) + "' is not WIDTHxHEIGHT in pixels (e.g. 1280x720)";
    return std::nullopt;
  }
  // Width is tested first, so when both sides are out of range the message names the width.
  for (auto [side, value] : {std::pair{"width", *w}, std::pair{"height", *h}})
    if (value < kMinFrameSide || value > kMaxFrameSide) {
      error = std::string("the ") + side + " " + std::to_string(value) + " is outside " +
              std::to_string(kMinFrameSide) + " to " + std::to_string(kMaxFrameSide) + " pixels";
      return std::nullopt;
    }
  return FrameSize{*w, *h};
}

std::string formatFrameSize(FrameSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace vt::app
