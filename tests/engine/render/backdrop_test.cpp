// Backdrops that fill any frame shape: sprites repeated sideways to the view's edges, solid
// fills above or below a line, and an untinted underlay under a tinted sprite.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/render/view_fill.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

struct BackdropTest : RenderFixture {
  GameObject& object(const char* name, Vec2 at) {
    GameObject& o = engine.world().createObject(name);
    o.transform().setPosition({at.x, at.y, 0});
    return o;
  }
};

TEST_F(BackdropTest, ATiledSpriteReachesBothEdgesOfAnyFrameWidth) {
  // A 1 × 1 red square at the origin, repeated along x.
  auto& tile = object("Tile", {0, 0}).addComponent<SpriteRenderer>();
  tile.sprite = "test/red_square";
  tile.tileX = true;
  for (int width : {200, 420, 900}) {
    SCOPED_TRACE(width);
    render->resize(width, 200);
    frame();
    float half = 5.0f * float(width) / 200;  // the view's half width in world units
    EXPECT_TRUE(colorNear(pixelAtWorld({-half + 0.05f, 0}), kRed));
    EXPECT_TRUE(colorNear(pixelAtWorld({half - 0.05f, 0}), kRed));
    EXPECT_TRUE(colorNear(pixelAtWorld({0, 0.7f}), kBlack)) << "only along x";
  }
  tile.tileX = false;
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({3, 0}), kBlack));
}

TEST_F(BackdropTest, AViewFillCoversTheViewBelowOrAboveItsLine) {
  struct Case {
    ViewFillSide side;
    Vec2 inside, outside;
  };
  const Case cases[] = {{ViewFillSide::Below, {-4.9f, -4.9f}, {0, -0.8f}},
                        {ViewFillSide::Above, {4.9f, 4.9f}, {0, -1.2f}}};
  for (const Case& c : cases) {
    GameObject& o = object("Fill", {0, -1});
    auto& fill = o.addComponent<ViewFill>();
    fill.color = kGreen;
    fill.side = c.side;
    frame();
    EXPECT_TRUE(colorNear(pixelAtWorld(c.inside), kGreen));
    EXPECT_TRUE(colorNear(pixelAtWorld(c.outside), kBlack));
    // A wider frame shows more of the fill, to its edge.
    render->resize(600, 200);
    frame();
    EXPECT_TRUE(colorNear(pixelAtWorld({c.inside.x * 2.9f, c.inside.y}), kGreen));
    render->resize(200, 200);
    engine.world().destroy(o);
    frame();
  }
}

TEST_F(BackdropTest, AnUnderlayKeepsItsColourUnderATintedSprite) {
  // A red square tinted blue-only leaves black; the white underlay twice its size stays white.
  auto& dot = object("Dot", {0, 0}).addComponent<SpriteRenderer>();
  dot.sprite = "test/red_square";
  dot.underlay = "test/big_square";  // 2 × 2, red too
  dot.color = {0, 0, 1, 1};
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kBlack)) << "the tint multiplies the sprite";
  EXPECT_TRUE(colorNear(pixelAtWorld({0.8f, 0.8f}), kRed)) << "the underlay is not tinted";
  dot.color = {0, 0, 1, 0};
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0.8f, 0.8f}), kBlack)) << "but it fades with the sprite";
}

}  // namespace
}  // namespace vt::testing
