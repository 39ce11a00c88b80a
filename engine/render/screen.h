#pragma once
// The size of the frame in pixels, as game code reads it. Set by the render system (from its
// frame) and kept at 1280 × 720 when nothing draws.

namespace vt {

class Screen {
 public:
  static int width();
  static int height();
  static void setSize(int width, int height);
  // Back to the size read when nothing draws.
  static void reset() { setSize(kDefaultWidth, kDefaultHeight); }
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
};

}  // namespace vt
