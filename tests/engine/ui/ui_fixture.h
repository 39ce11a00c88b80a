#pragma once
// A headless engine with input, rendering and UI over a 960 × 540 frame (half the reference
// resolution, so one canvas unit is half a pixel), the fixture art set, and scenes built from
// JSON. UiProbe is a registered component whose operations the bindings call; WorldTapProbe
// counts world presses the way game code does (skipping presses the UI took).

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "engine/ui/register_types.h"
#include "engine/ui/ui_system.h"
#include "tests/support/color_checks.h"

namespace vt::testing {

struct UiProbe : Component {
  int total = 0;
  float scaled = 0;
  std::string name;
  int pings = 0;
  void Add(int n) { total += n; }
  void Scale(float f) { scaled = f; }
  void Rename(std::string s) { name = std::move(s); }
  void Ping() { ++pings; }
};

struct WorldTapProbe : Component {
  int worldPresses = 0;
  int worldReleases = 0;
  void Update() override {
    if (Input::getMouseButtonDown(0) && !Input::isPressTakenByUI()) ++worldPresses;
    if (Input::getMouseButtonUp(0) && !Input::isPressTakenByUI()) ++worldReleases;
  }
};

inline void registerUiTestTypes() {
  registerType<UiProbe>("UiProbe", [](TypeBuilder<UiProbe>& t) {
    t.operation("Add", &UiProbe::Add);
    t.operation("Scale", &UiProbe::Scale);
    t.operation("Rename", &UiProbe::Rename);
    t.operation("Ping", &UiProbe::Ping);
  });
  registerType<WorldTapProbe>("WorldTapProbe");
}

struct UiFixture : ::testing::Test {
  static constexpr int kWidth = 960, kHeight = 540;
  UiFixture() {
    registerRenderTypes();
    registerUiTypes();
    registerUiTestTypes();
    input = &engine.addSystem(std::make_unique<InputSystem>(engine));
    input->setScreenSize(kWidth, kHeight);
    render = &engine.addSystem(
        std::make_unique<RenderSystem>(engine.config().assetDir, kWidth, kHeight));
    engine.addSystem(std::make_unique<UiSystem>());
  }

  // Builds objects from a JSON list and makes them live; null (with `error`) when refused.
  GameObject* load(const nlohmann::json& objects, std::string* error = nullptr) {
    BuildResult r =
        buildScene(engine.world(), {{"objects", objects}}, "ui-test", engine.scenes().prefabs());
    if (error) *error = r.error;
    EXPECT_TRUE(r.ok() || error) << r.error;
    if (!r.ok()) return nullptr;
    engine.world().commitStaged(r.roots);
    return r.roots.front();
  }
  GameObject* load(const char* objectsJson, std::string* error = nullptr) {
    return load(nlohmann::json::parse(objectsJson), error);
  }
  // The same from a parsed text, as scene files arrive.
  GameObject* loadText(const std::string& objectsJson, std::string* error = nullptr) {
    JsonText text;
    std::string problem;
    EXPECT_TRUE(text.parse("{\"objects\": " + objectsJson + "}", problem)) << problem;
    BuildResult r = buildScene(engine.world(), text, "ui-test", engine.scenes().prefabs());
    if (error) *error = r.error;
    EXPECT_TRUE(r.ok() || error) << r.error;
    if (!r.ok()) return nullptr;
    engine.world().commitStaged(r.roots);
    return r.roots.front();
  }

  void frame() { engine.tick(1.0 / 60); }
  void press(Vec2 at) {
    input->injectPointer(PointerAction::Down, at.x, at.y);
    frame();
  }
  void moveTo(Vec2 at) {
    input->injectPointer(PointerAction::Move, at.x, at.y);
    frame();
  }
  void release(Vec2 at) {
    input->injectPointer(PointerAction::Up, at.x, at.y);
    frame();
  }
  void tap(Vec2 at) {
    press(at);
    release(at);
    frame();
  }
  Vec2 centreOf(const char* path) {
    GameObject* o = engine.world().find(path);
    EXPECT_TRUE(o) << path;
    auto p = o ? UiSystem::screenPointOf(*o) : std::nullopt;
    EXPECT_TRUE(p) << path;
    return p.value_or(Vec2{});
  }
  Color pixel(Vec2 screen) { return render->renderer().pixelAtScreen(screen); }
  void preview(const std::string& name) {
    if (!std::getenv("VT_RENDER_PREVIEW")) return;
    std::string error;
    render->renderer().savePng("/tmp/render-preview/" + name + ".png", error);
  }

  Engine engine{EngineConfig{.assetDir = VT_TEST_FIXTURE_DIR "/render"}};
  InputSystem* input = nullptr;
  RenderSystem* render = nullptr;
};

}  // namespace vt::testing
