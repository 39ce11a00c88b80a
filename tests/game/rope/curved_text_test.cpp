// The curved label: its vertex bend on the circle, its cached circumference and rectangle
// width, and a known string drawn bent through the UI text layer.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "src/rope/level_objects/curved_text.h"
#include "src/rope/level_objects/register_types.h"
#include "tests/engine/ui/ui_fixture.h"

namespace vt::rope::test {
namespace {

TEST(CurvedTextBend, VerticesGoOntoTheCircleBelowTheOrigin) {
  CurvedText label;  // radius 0.5 × scale 100: R = 50, C = 100π
  const float c = 100 * kPi;
  struct Case {
    Vec2 vertex;
    Vec2 bent;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},            // the origin stays
      {{0, 12}, {0, 12}},          // straight up above it too
      {{c / 4, 0}, {50, -50}},     // a quarter round clockwise
      {{-c / 4, 10}, {-60, -50}},  // a quarter round the other way, 10 further out
      {{c / 2, 0}, {0, -100}},     // the bottom of the circle
      {{c / 8, -5}, {45 * 0.70710678f, 45 * 0.70710678f - 50}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.vertex.x) + ", " + std::to_string(k.vertex.y));
    Vec2 p = label.bend(k.vertex);
    EXPECT_NEAR(p.x, k.bent.x, 1e-3);
    EXPECT_NEAR(p.y, k.bent.y, 1e-3);
  }
}

TEST(CurvedTextBend, CircumferenceIsCachedUntilItsInputsChange) {
  CurvedText label;
  EXPECT_NEAR(label.circumference(), 100 * kPi, 1e-3);
  EXPECT_FLOAT_EQ(label._radius, 0.5f);
  EXPECT_FLOAT_EQ(label._scaleFactor, 100);
  label._circumference = 7;  // a stale cache is kept while nothing changed
  EXPECT_FLOAT_EQ(label.circumference(), 7);
  label.radius = 1;
  EXPECT_NEAR(label.circumference(), 200 * kPi, 1e-3);
}

struct CurvedTextDrawing : vt::testing::UiFixture {
  CurvedTextDrawing() { registerLevelObjectTypes(); }
  struct Ink {
    int pixels = 0;
    float top = -1, bottom = 1e9f, left = 1e9f, right = -1;
    float centreTop = -1;  // highest ink in the middle columns
    float edgeTop = -1;    // highest ink in the outer tenth on each side
  };
  Ink inkOf(const char* type, const char* extra) {
    std::string json = std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "sizeDelta": [1200, 200]},
        {"type": ")") + type +
                       R"(", "text": "WWWWWWWWWWWWWWWW", "fontSize": 80,
         "alignment": "MiddleCenter", "wrap": false)" +
                       extra + "}]}]}]";
    GameObject* root = load(json.c_str());
    frame();
    frame();
    Ink k;
    const SDL_Surface* s = render->renderer().surface();
    std::vector<std::pair<int, int>> hits;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                          size_t(y) * size_t(s->pitch));
      for (int x = 0; x < s->w; ++x) {
        uint32_t p = row[x];
        if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 400) continue;
        hits.push_back({x, s->h - 1 - y});
        ++k.pixels;
        k.top = std::max(k.top, float(s->h - 1 - y));
        k.bottom = std::min(k.bottom, float(s->h - 1 - y));
        k.left = std::min(k.left, float(x));
        k.right = std::max(k.right, float(x));
      }
    }
    float w = k.right - k.left;
    for (auto [x, y] : hits) {
      if (std::fabs(float(x) - (k.left + w / 2)) < w * 0.05f)
        k.centreTop = std::max(k.centreTop, float(y));
      if (float(x) < k.left + w * 0.1f || float(x) > k.right - w * 0.1f)
        k.edgeTop = std::max(k.edgeTop, float(y));
    }
    destroy(root);
    frame();
    return k;
  }
};

TEST_F(CurvedTextDrawing, AKnownStringArchesOverTheTopOfItsCircle) {
  Ink flat = inkOf("Text", "");
  Ink curved = inkOf("CurvedText", R"(, "radius": 3, "scaleFactor": 100, "wrapAngle": 120)");
  ASSERT_GT(flat.pixels, 500);
  ASSERT_GT(curved.pixels, 500);
  EXPECT_NEAR(flat.edgeTop, flat.centreTop, 3);  // a straight line of letters
  // Bent, the ends sink well below the middle and the whole line stands taller.
  EXPECT_LT(curved.edgeTop, curved.centreTop - 10);
  EXPECT_GT(curved.top - curved.bottom, (flat.top - flat.bottom) * 1.5f);
  EXPECT_NEAR(curved.centreTop, flat.centreTop, 4);  // the middle stays where it was
}

TEST_F(CurvedTextDrawing, RectangleSpansTheWrapAngleAndBadSizesAreMended) {
  const char* json = R"([{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Label", "components": [
      {"type": "RectTransform", "sizeDelta": [10, 40]},
      {"type": "CurvedText", "text": "Hi", "radius": 1, "scaleFactor": 100, "wrapAngle": 90}]}]}])";
  load(json);
  frame();
  GameObject* label = engine.world().find("Canvas/Label");
  auto* rt = label->getComponent<RectTransform>();
  EXPECT_NEAR(rt->sizeDelta.x, 2 * kPi * 100 / 4, 1e-2);
  EXPECT_FLOAT_EQ(rt->sizeDelta.y, 40);
  auto* curved = label->getComponent<CurvedText>();
  curved->radius = -2;
  curved->scaleFactor = 0;
  frame();
  EXPECT_FLOAT_EQ(curved->radius, 0.001f);
  EXPECT_FLOAT_EQ(curved->scaleFactor, 0.001f);
}

}  // namespace
}  // namespace vt::rope::test
