// World-space text: placed by its anchor, sized by font size and character size, tinted.
#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

struct TextMeshTest : RenderFixture {
  // Bounding box (screen pixels, y up) of non-black pixels.
  bool inkBox(Vec2& lo, Vec2& hi) {
    Renderer& r = render->renderer();
    bool any = false;
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x) {
        Color c = r.pixel(x, y);
        // Channels summing below 0.3 count as background, so faint smoothed edges do not widen the
        // box, while pure red (sum 1) still counts as ink.
        if (c.r + c.g + c.b < 0.3f) continue;
        // Pixel rows count from the top and the box from the bottom: with 200 rows, row 0 becomes
        // y 199.
        Vec2 s{float(x), float(r.height() - 1 - y)};
        // The first ink pixel seeds both corners, so what the caller's lo and hi held before never
        // counts. Without ink they stay untouched.
        if (!any) lo = hi = s;
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        any = true;
      }
    return any;
  }
  TextMesh& mesh(const char* text) {
    auto& m = engine.world().createObject("Label").addComponent<TextMesh>();
    m.text = text;
    m.fontSize = 10;
    m.characterSize = 1;  // one world unit per em: 20 pixels
    return m;
  }
};

TEST_F(TextMeshTest, AnchorPlacesTheTextAroundItsOrigin) {
  struct Case {
    TextAnchor anchor;
    bool leftOfOrigin, rightOfOrigin, aboveOrigin, belowOrigin;
  };
  const Case cases[] = {{TextAnchor::UpperLeft, false, true, false, true},
                        {TextAnchor::MiddleCenter, true, true, true, true},
                        {TextAnchor::LowerRight, true, false, true, false}};
  for (const Case& c : cases) {
    auto& m = mesh("Hello");
    m.anchor = c.anchor;
    frame();
    Vec2 lo, hi;
    ASSERT_TRUE(inkBox(lo, hi));
    Vec2 origin = screenOf({0, 0});
    // The 2 pixel margin ignores ink that merely touches the origin; centred text must pass it on
    // all four sides, upper left text only right and below.
    EXPECT_EQ(lo.x < origin.x - 2, c.leftOfOrigin) << int(c.anchor);
    EXPECT_EQ(hi.x > origin.x + 2, c.rightOfOrigin) << int(c.anchor);
    EXPECT_EQ(hi.y > origin.y + 2, c.aboveOrigin) << int(c.anchor);
    EXPECT_EQ(lo.y < origin.y - 2, c.belowOrigin) << int(c.anchor);
    EXPECT_GT(hi.y - lo.y, 8);  // about an em of 20 pixels
    EXPECT_LT(hi.y - lo.y, 30);
    // Labels stay in the world until destroyed; left there, this one's ink would widen the next
    // case's box.
    destroy(&m.gameObject());
  }
}

TEST_F(TextMeshTest, SizeFollowsCharacterSizeAndScale) {
  auto& m = mesh("Wide text");
  m.anchor = TextAnchor::MiddleCenter;
  frame();
  Vec2 lo1, hi1;
  ASSERT_TRUE(inkBox(lo1, hi1));
  // 0.5 × 2 gives the first width back; with the scale at 1 further down, the 0.5 alone must halve
  // it.
  m.characterSize = 0.5f;
  m.transform().setLocalScale({2, 2, 1});  // same size again
  frame();
  Vec2 lo2, hi2;
  ASSERT_TRUE(inkBox(lo2, hi2));
  EXPECT_NEAR(hi2.x - lo2.x, hi1.x - lo1.x, 3);
  m.transform().setLocalScale({1, 1, 1});
  frame();
  Vec2 lo3, hi3;
  ASSERT_TRUE(inkBox(lo3, hi3));
  EXPECT_NEAR(hi3.x - lo3.x, (hi1.x - lo1.x) / 2, 3);
}

TEST_F(TextMeshTest, ColourTintsTheGlyphs) {
  auto& m = mesh("MMMM");
  m.color = {1, 0, 0, 1};
  m.bold = true;
  m.anchor = TextAnchor::MiddleCenter;
  frame();
  int red = 0, other = 0;
  Renderer& r = render->renderer();
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) {
      Color c = r.pixel(x, y);
      if (c.r > 0.9f && c.g < 0.1f) ++red;
      // Dark red edge pixels fall in neither count; a glyph left white would land in this one and
      // fail.
      if (c.g > 0.1f || c.b > 0.1f) ++other;
    }
  EXPECT_GT(red, 40);
  EXPECT_EQ(other, 0);
  preview("text_mesh");
}

TEST_F(TextMeshTest, EmptyOrTransparentTextDrawsNothing) {
  auto& m = mesh("");
  frame();
  Vec2 lo, hi;
  EXPECT_FALSE(inkBox(lo, hi));
  m.text = "x";
  // The text is no longer empty here, so only the zero alpha can keep the frame blank.
  m.color.a = 0;
  frame();
  EXPECT_FALSE(inkBox(lo, hi));
}

}  // namespace
}  // namespace vt::testing
