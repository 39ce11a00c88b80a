// A small scene file drawn headless to PNG: a world sprite, a line and a button with its label,
// each checked at known pixels of the decoded picture.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/sdl_handles.h"
#include "engine/ui/platform.h"
#include "ui_fixture.h"

namespace vt::testing {
namespace {

// The camera sees 16 × 9 units (60 px each); the button is 480 × 160 units (240 × 80 px) at
// the bottom centre with a white label on dark grey.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "orthographicSize": 4.5, "backgroundColor": "#1a3350"}]},
  {"name": "Bottle", "transform": {"position": [-4, 1, 0], "scale": [1.5, 1.5, 1]},
   "components": [{"type": "SpriteRenderer", "sprite": "test/red_square", "sortingLayerName": "Foreground"}]},
  {"name": "Rope", "components": [{"type": "LineRenderer", "positions": [[2, 3, 0], [6, 3, 0]],
                                   "startWidth": 0.2, "endWidth": 0.2, "startColor": "#ffff00", "endColor": "#ffff00"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
       "anchoredPosition": [0, 40], "sizeDelta": [480, 160]},
      {"type": "Image", "color": "#303030"},
      {"type": "Button"}],
     "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Play", "fontSize": 64, "bold": true, "alignment": "MiddleCenter",
         "color": "#ffffff", "raycastTarget": false}]}]}]}
]})";

TEST(FixtureScene, RendersHeadlessToPng) {
  // The scene names its components by type, so the render and UI types have to be registered
  // before it is loaded.
  registerRenderTypes();
  registerUiTypes();
  std::string error;
  auto platform = Platform::open({.headless = true, .width = 960, .height = 540}, error);
  ASSERT_TRUE(platform) << error;
  Engine engine{EngineConfig{.assetDir = VT_TEST_FIXTURE_DIR "/render"}};
  platform->attach(engine);
  engine.scenes().registerScene("Fixture", [] { return nlohmann::json::parse(kScene); });
  ASSERT_TRUE(engine.scenes().loadScene("Fixture")) << engine.scenes().lastError();
  // Each round handles events, advances the engine and then draws, so that what is presented
  // reflects the tick just made.
  for (int i = 0; i < 3; ++i) {
    platform->pumpEvents(engine);
    engine.tick(1.0 / 60);
    platform->present(engine);
  }
  auto file = std::filesystem::temp_directory_path() / "vt_fixture_scene.png";
  ASSERT_TRUE(platform->screenshot(engine, file, error)) << error;
  // An optional extra copy for looking at by eye. Its result is not checked, so a missing folder
  // does not fail the test.
  if (std::getenv("VT_RENDER_PREVIEW"))
    platform->screenshot(engine, "/tmp/render-preview/fixture_scene.png", error);

  SurfacePtr png(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(png) << IMG_GetError();
  ASSERT_EQ(png->w, 960);
  ASSERT_EQ(png->h, 540);
  // The decoded PNG may have another pixel layout; converting it gives one 32-bit word per pixel,
  // which the shifts below depend on.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  // Takes y counted from the bottom, as the world does, while surface rows run from the top: y =
  // 330 is row 540 - 1 - 330 = 209. The pitch is in bytes, so dividing by 4 gives the words per
  // row, including any padding.
  auto at = [&](int x, int yUp) {
    uint32_t p = static_cast<uint32_t*>(
        argb->pixels)[size_t(540 - 1 - yUp) * size_t(argb->pitch / 4) + size_t(x)];
    return Color{float((p >> 16) & 255) / 255, float((p >> 8) & 255) / 255, float(p & 255) / 255,
                 1};
  };
  // World (x, y) is at pixel (480 + 60x, 270 + 60y), y up.
  EXPECT_TRUE(colorNear(at(480 - 240, 270 + 60), kRed));       // the sprite
  // The sprite is 1.5 * 60 = 90 px wide, 45 to each side of its centre: 40 px out is still red, 50
  // px out on both axes is background.
  EXPECT_TRUE(colorNear(at(480 - 240 + 40, 270 + 60), kRed));  // 1.5 units wide
  EXPECT_TRUE(
      colorNear(at(480 - 240 + 50, 270 + 60 + 50), {0.102f, 0.2f, 0.314f, 1}));  // background
  // The line runs from x = 600 to 840 at y = 450, and this is its middle. It is 0.2 * 60 = 12 px
  // thick, so 12 px above the centre is already clear of it.
  EXPECT_TRUE(colorNear(at(480 + 240, 270 + 180), {1, 1, 0, 1}));                // the line
  EXPECT_TRUE(colorNear(at(480 + 240, 270 + 180 + 12), {0.102f, 0.2f, 0.314f, 1}));
  // The button spans x 360..600, y 20..100; its label has white ink in the middle.
  int labelInk = 0, buttonGrey = 0;
  // Stays 5 px inside the button's edges. Pixels where the lettering blends into the grey count
  // for neither total, so the limits are set far below the 230 * 70 = 16100 pixels scanned.
  for (int y = 25; y < 95; ++y)
    for (int x = 365; x < 595; ++x) {
      Color c = at(x, y);
      labelInk += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
      buttonGrey += colorNear(c, {0.188f, 0.188f, 0.188f, 1});
    }
  EXPECT_GT(labelInk, 150);
  EXPECT_GT(buttonGrey, 5000);
  EXPECT_TRUE(colorNear(at(370, 30), {0.188f, 0.188f, 0.188f, 1}));
  std::filesystem::remove(file);
}

// Two failures that must return false and explain themselves: an engine the platform was never
// attached to, and a folder that does not exist. Attaching and ticking in between leaves the path
// as the only cause of the second.
TEST(FixtureScene, ScreenshotOfAnUnattachedEngineFails) {
  std::string error;
  auto platform = Platform::open({.headless = true}, error);
  ASSERT_TRUE(platform);
  Engine engine;
  EXPECT_FALSE(platform->screenshot(engine, "/tmp/never.png", error));
  EXPECT_NE(error.find("not attached"), std::string::npos);
  platform->attach(engine);
  engine.tick(1.0 / 60);
  EXPECT_FALSE(platform->screenshot(engine, "/no/such/folder/x.png", error));
  EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace vt::testing
