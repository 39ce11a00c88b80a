#pragma once
// An engine with a frame step that float sums exactly (1/64 s), so "after the duration" means
// an exact number of frames, and helpers to read transforms.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/fade_target.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace vt::testing {

inline constexpr double kFrame = 1.0 / 64;

class TweenTest : public ::testing::Test {
 protected:
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.tick(dt);
  }
  // Whole frames of kFrame covering `seconds`.
  void advance(double seconds) { frames(int(std::lround(seconds / kFrame))); }
  GameObject& make(const char* name = "Target") { return engine.world().createObject(name); }
  size_t running() {
    TweenSystem* s = engine.system<TweenSystem>();
    return s ? s->activeCount() : 0;
  }

  Engine engine{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
};

// A drawable stand-in: a component whose colour a fade drives.
class FakeSprite : public Component, public FadeTarget {
 public:
  Color fadeColor() const override { return color; }
  void setFadeColor(Color c) override {
    color = c;
    ++writes;
  }
  Color color = Color::white();
  int writes = 0;
};

// Shortest distance between two angles in degrees, for comparing Euler readings.
inline float angleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

}  // namespace vt::testing
