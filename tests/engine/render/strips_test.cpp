// Drawing in strips on several threads gives exactly the pixels of one pass.
#include <gtest/gtest.h>

#include <sched.h>

#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

// Draws one crowded scene with a given number of raster threads and returns its pixels, so that a
// run without helpers can be compared with one that has four. The scene mixes turned, scaled and
// half-transparent sprites with a line and a text, each likely to cross a border between strips.
// Apart from the thread count nothing varies from call to call, so any difference comes from the
// drawing. On Linux a further test checks how many helpers a renderer takes when no number is
// given.
std::vector<uint32_t> drawScene(int threads) {
  registerRenderTypes();
  Engine engine{EngineConfig{.assetDir = kFixtureAssets}};
  auto& render = engine.addSystem(std::make_unique<RenderSystem>(
      kFixtureAssets, 640, 480, RenderSettings{.rasterThreads = threads}));
  GameObject& cam = engine.world().createObject("Camera");
  cam.addComponent<Camera>().orthographicSize = 4;
  const char* sprites[] = {"test/red_square", "test/left_green_right_blue", "test/pivot_bottom",
                           "test/white_square"};
  // Ten columns from -4.5 to 4.5 and six rows from -3 to 2. Each sprite turns 17 degrees further
  // than the last, and the alpha runs from 0.6 to 0.895. As the sprites blend, drawing them in
  // another order would change the pixels where they overlap.
  for (int i = 0; i < 60; ++i) {
    GameObject& o = engine.world().createObject("S");
    o.transform().setPosition({float(i % 10) - 4.5f, float(i / 10) - 3, 0});
    o.transform().setLocalEulerAngles({0, 0, float(i) * 17});
    o.transform().setLocalScale({0.5f + 0.1f * float(i % 5), 0.7f, 1});
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite = sprites[i % 4];
    r.color = {1, 1 - 0.01f * float(i), 1, 0.6f + 0.005f * float(i)};
    // Three orders taken in turn make the drawing order differ from the order of creation.
    r.sortingOrder = i % 3;
  }
  auto& line = engine.world().createObject("L").addComponent<LineRenderer>();
  line.positions = {{-5, -3, 0}, {0, 3, 0}, {5, -3, 0}};
  line.setWidth(0.05f, 0.4f);
  line.setColors({1, 1, 0, 1}, {0, 1, 1, 0.5f});
  auto& text = engine.world().createObject("T").addComponent<TextMesh>();
  text.text = "Strips كيف 遊び方";
  text.anchor = TextAnchor::MiddleCenter;
  engine.tick(1.0 / 60);
  SDL_Surface* s = render.renderer().surface();
  const auto* p = static_cast<const uint32_t*>(s->pixels);
  // The pixels are copied out because the engine, and with it the renderer's surface, is destroyed
  // on return. The length counts whole rows by their pitch.
  return std::vector<uint32_t>(p, p + size_t(s->pitch / 4) * size_t(s->h));
}

TEST(RasterStrips, SeveralThreadsDrawTheSamePixelsAsOne) {
  std::vector<uint32_t> single = drawScene(0);
  std::vector<uint32_t> parallel = drawScene(4);
  ASSERT_EQ(single.size(), parallel.size());
  size_t differing = 0;
  // Counts all differing pixels instead of stopping at the first, so a failure shows how far the
  // pictures are apart.
  for (size_t i = 0; i < single.size(); ++i) differing += single[i] != parallel[i];
  EXPECT_EQ(differing, 0u);
  // Two empty frames would also be equal, so at least one pixel must differ from the background
  // colour.
  size_t background = std::count(single.begin(), single.end(), 0xFF30304Cu);
  EXPECT_LT(background, single.size());  // something was drawn
}

#if defined(__linux__)
// The helpers follow the cores this thread may run on, with no cap below them.
TEST(RasterStrips, HelperThreadsFollowTheCpuAffinity) {
  // The test narrows the affinity of the thread it runs on, so the first mask is kept and set
  // again once the loop is done.
  cpu_set_t original;
  ASSERT_EQ(sched_getaffinity(0, sizeof(original), &original), 0);
  std::vector<int> allowed;
  // The permitted cores need not start at 0 or be consecutive, as in a container, so their numbers
  // are collected first and the smaller masks are built from them.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &original)) allowed.push_back(cpu);
  for (int cores : {1, 2, 10}) {
    // A machine with fewer cores skips the larger counts.
    if (size_t(cores) > allowed.size()) continue;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < cores; ++i) CPU_SET(allowed[size_t(i)], &set);
    ASSERT_EQ(sched_setaffinity(0, sizeof(set), &set), 0);
    // The calling thread draws too, so it takes one core and the helpers get the rest: one core
    // gives no helpers, ten give nine.
    EXPECT_EQ(Renderer(64, 64).helperThreads(), cores - 1) << cores << " cores";
  }
  sched_setaffinity(0, sizeof(original), &original);
  EXPECT_EQ(Renderer(64, 64, 3).helperThreads(), 3) << "an explicit count stands";
}
#endif

}  // namespace
}  // namespace vt::testing
