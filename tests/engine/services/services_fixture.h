/*
 * Lets service tests build objects from JSON, step the engine frame by frame and tap on the
 * screen. Taps go in as injected pointer events and take effect when the engine ticks, so they
 * follow the same route as real input. The engine owns the systems and the ads facade owns the
 * backend; the fixture keeps plain pointers to some of them for the tests to use.
 */
#pragma once
// A headless engine over the real asset folder (the services' prefabs and art) with input,
// rendering, UI and the ad system, at 1280 × 720, and a fresh ads facade with the house
// backend past its start window.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "engine/services/ad_system.h"
#include "engine/services/ads.h"
#include "engine/services/house_ads.h"
#include "engine/services/register_types.h"
#include "engine/ui/ui_system.h"

namespace vt::testing {

struct ServicesFixture : ::testing::Test {
  static constexpr int kWidth = 1280, kHeight = 720;
  ServicesFixture() {
    registerRenderTypes();
    registerServiceTypes();
    input = &engine.addSystem(std::make_unique<InputSystem>(engine));
    input->setScreenSize(kWidth, kHeight);
    render = &engine.addSystem(
        std::make_unique<RenderSystem>(engine.config().assetDir, kWidth, kHeight));
    engine.addSystem(std::make_unique<UiSystem>());
    engine.addSystem(std::make_unique<AdSystem>());
    Ads::reset();
    auto backend = std::make_unique<HouseAds>([](AdKind) {
      return HouseAdContent{"ui/game_card_sling", "Toppleby", ""};
    });
    // The pointer is taken before the move, which leaves `backend` null. It is usable only while
    // Ads keeps this backend.
    house = backend.get();
    Ads::setBackend(std::move(backend));
    Ads::update(HouseAds::kStartWindowSeconds);
    Time::setTimeScale(1);
  }
  ~ServicesFixture() override {
    Ads::reset();
    // The time scale is static, so a value changed by one test would otherwise carry over into the
    // next.
    Time::setTimeScale(1);
  }

  // Returns the first root, or null after recording a failure when the build fails. The JSON needs
  // at least one object, since front() on an empty list is undefined.
  GameObject* load(const char* objectsJson) {
    BuildResult r = buildScene(engine.world(), {{"objects", nlohmann::json::parse(objectsJson)}},
                               "services-test", engine.scenes().prefabs());
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok()) return nullptr;
    engine.world().commitStaged(r.roots);
    return r.roots.front();
  }
  void frame(double dt = 1.0 / 60) { engine.tick(dt); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  void tap(Vec2 at) {
    // Press and release each get their own frame, so the engine ticks once with the pointer down
    // before it goes up.
    input->injectPointer(PointerAction::Down, at.x, at.y);
    frame();
    input->injectPointer(PointerAction::Up, at.x, at.y);
    frame();
  }
  // Taps the centre of the object at `path`.
  bool tapObject(const char* path) {
    GameObject* o = engine.world().find(path);
    // ASSERT_TRUE needs a function returning void, so a missing object is recorded here and then
    // reported as false.
    EXPECT_TRUE(o) << path;
    if (!o) return false;
    auto p = UiSystem::screenPointOf(*o);
    EXPECT_TRUE(p) << path;
    if (!p) return false;
    tap(*p);
    return true;
  }

  Engine engine{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
  InputSystem* input = nullptr;
  RenderSystem* render = nullptr;
  HouseAds* house = nullptr;
};

}  // namespace vt::testing
