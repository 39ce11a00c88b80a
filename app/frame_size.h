#pragma once
// A window or frame size as the player writes it ("1280x720"): the `--size` flag and the
// settings file's remembered window size read it the same way.

#include <optional>
#include <string>
#include <string_view>

namespace vt::app {

struct FrameSize {
  int width = 0, height = 0;
  bool operator==(const FrameSize&) const = default;
};

// Each side from 160 to 8192 pixels: smaller leaves no room for a button, larger is no screen.
inline constexpr int kMinFrameSide = 160;
inline constexpr int kMaxFrameSide = 8192;

// "WIDTHxHEIGHT" in pixels; empty with `error` saying what is wrong.
std::optional<FrameSize> parseFrameSize(std::string_view text, std::string& error);
std::string formatFrameSize(FrameSize size);

}  // namespace vt::app
