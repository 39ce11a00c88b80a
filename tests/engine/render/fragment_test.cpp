// Pieces of shattered sprites look like their sprite: drawn from the physics layer's
// ShatterFragment polygons, and the shatter takes the sprite's look from the renderer.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shatter_fragment.h"
#include "engine/physics/sprite_shatter.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

using FragmentTest = RenderFixture;

TEST_F(FragmentTest, APolygonShowsItsPartOfTheSprite) {
  GameObject& o = engine.world().createObject("Piece");
  o.transform().setPosition({1, 1, 0});
  auto& f = o.addComponent<ShatterFragment>();
  f.sprite = "test/left_green_right_blue";
  // With the object at (1, 1) the corners land at world (0, 0.5), (2, 0.5) and (2, 1.5), so the
  // cut runs along y = 0.5 + x / 2. At x = 0.4 that is 0.7, which puts (0.4, 0.6) inside; at x =
  // 0.2 it is 0.6, which leaves (0.2, 1.4) outside.
  f.localPolygon = {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}};  // lower-right triangle of the sprite
  f.uvPolygon = {{0, 0}, {1, 0}, {1, 1}};
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({1.8f, 0.7f}), kBlue));   // right half of the picture
  EXPECT_TRUE(colorNear(pixelAtWorld({0.4f, 0.6f}), kGreen));  // left half, below the cut
  EXPECT_TRUE(colorNear(pixelAtWorld({0.2f, 1.4f}), kBlack));  // above the diagonal
  // Half alpha over the black background leaves half the blue, while the frame itself stays
  // opaque.
  f.tint = {1, 1, 1, 0.5f};
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({1.8f, 0.7f}), {0, 0, 0.5f, 1}));
}

TEST_F(FragmentTest, FragmentsSortLikeSprites) {
  GameObject& o = engine.world().createObject("Piece");
  auto& f = o.addComponent<ShatterFragment>();
  f.sprite = "test/red_square";
  f.localPolygon = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  f.uvPolygon = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Neither object is moved, so both cover the origin and only the fragment's layer differs
  // between the two frames. The cover keeps its default layer, which has to sort between
  // Background and Foreground.
  auto& cover = engine.world().createObject("Cover").addComponent<SpriteRenderer>();
  cover.sprite = "test/white_square";
  f.sortingLayer = "Foreground";
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kRed));
  f.sortingLayer = "Background";
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kWhite));
}

TEST_F(FragmentTest, AShatteredSpriteKeepsItsPicture) {
  engine.addSystem(std::make_unique<PhysicsWorld>());
  GameObject& bottle = engine.world().createObject("Bottle");
  bottle.transform().setPosition({0, 0, 0});
  auto& r = bottle.addComponent<SpriteRenderer>();
  r.sprite = "test/red_square";
  r.sortingOrder = 4;
  frame();
  FragmentGroup group = shatter(bottle, 6, "pig");
  ASSERT_TRUE(group.valid());
  auto pieces = group.fragments();
  ASSERT_GE(pieces.size(), 3u);
  const ShatterFragment* f = pieces[0]->getComponent<ShatterFragment>();
  EXPECT_EQ(f->sprite, "test/red_square");
  EXPECT_EQ(f->sortingOrder, 4);
  // Bodies still simulated could carry the pieces away during the next tick, before the pixels are
  // read.
  for (GameObject* p : pieces)
    if (auto* body = p->getComponent<Rigidbody2D>()) body->setSimulated(false);
  frame();
  // Steps of 0.2 from -0.4 to 0.4 give 5 × 5 = 25 samples, so up to five may miss, for instance on
  // a seam.
  int red = 0;
  for (float x = -0.4f; x <= 0.4f; x += 0.2f)
    for (float y = -0.4f; y <= 0.4f; y += 0.2f) red += colorNear(pixelAtWorld({x, y}), kRed);
  EXPECT_GE(red, 20);  // the pieces still cover the square
  preview("shatter");
  group.deleteFragments();
  frame();
  // Black here also means that the bottle's own renderer no longer draws.
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kBlack));
}

}  // namespace
}  // namespace vt::testing
