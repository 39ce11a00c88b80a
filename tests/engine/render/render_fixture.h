#pragma once
// A headless engine drawing into a 200 × 200 frame with the fixture art set
// (tests/fixtures/render/art). The main camera sits at the origin with size 5, so one world
// unit is 20 pixels and the world point (0, 0) is the frame's centre.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "tests/support/color_checks.h"

namespace vt::testing {

inline constexpr const char* kFixtureAssets = VT_TEST_FIXTURE_DIR "/render";

struct RenderFixture : ::testing::Test {
  RenderFixture() {
    registerRenderTypes();
    render = &engine.addSystem(std::make_unique<RenderSystem>(kFixtureAssets, 200, 200));
    GameObject& cam = engine.world().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    camera = &cam.addComponent<Camera>();
    camera->backgroundColor = {0, 0, 0, 1};
  }

  // Screen pixel (y up) of a world point.
  Vec2 screenOf(Vec2 world) const { return camera->worldToScreenPoint(world).xy(); }
  Color pixelAtWorld(Vec2 world) { return render->renderer().pixelAtScreen(screenOf(world)); }
  void frame() { engine.tick(1.0 / 60); }
  // Writes the frame to /tmp/render-preview/NAME.png when VT_RENDER_PREVIEW is set.
  void preview(const std::string& name) {
    if (!std::getenv("VT_RENDER_PREVIEW")) return;
    std::string error;
    render->renderer().savePng("/tmp/render-preview/" + name + ".png", error);
  }

  Engine engine{EngineConfig{.assetDir = kFixtureAssets}};
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
};

}  // namespace vt::testing
