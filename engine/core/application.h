#pragma once
// The app as game code sees it: quit, target frame rate, pause state.

namespace vt {

class Application {
 public:
  static void quit();
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);  // <= 0: the platform default (60)
  static bool isPaused();
};

}  // namespace vt
