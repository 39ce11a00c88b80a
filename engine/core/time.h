#pragma once
// The game clock. Game time is scaled by timeScale (0 stops it, physics and game-time waits);
// unscaled time is the frame clock before scaling. Inside FixedUpdate, time and deltaTime are
// those of the fixed step.

#include <cstdint>

namespace vt {

struct TimeState {
  double time = 0;
  double fixedTime = 0;
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch is not replayed as many fixed steps
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static float realtimeSinceStartup();
  static uint64_t frameCount();
};

}  // namespace vt
