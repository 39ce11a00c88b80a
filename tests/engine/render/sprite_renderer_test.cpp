// Sprites drawn headless into the frame: position, size, pivot, tint, flips, rotation,
// parents, sorting and culling, checked at known pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

// Builds small scenes of sprites, draws them without a window and compares single pixels at world
// positions with the expected colours. Most tests follow one path: sprite() creates an object with
// a renderer, the test adjusts it, frame() draws, and pixelAtWorld() reads the result. Sample
// points lie a little inside or outside an edge, so a wrong size, pivot or rotation turns up as a
// wrong colour. The last part leaves this fixture and compares whole frames of two separately
// built scenes, to show that work kept between frames never alters the picture.
struct SpriteTest : RenderFixture {
  // The name is used for both the object and its picture, and the position is local to the parent
  // if there is one. The returned reference lets a test change the renderer before the next
  // frame().
  SpriteRenderer& sprite(const char* name, Vec3 at = {}, GameObject* parent = nullptr) {
    GameObject& o = engine.world().createObject(name, parent);
    o.transform().setLocalPosition(at);
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite = name;
    return r;
  }
};

TEST_F(SpriteTest, ASpriteCoversItsWorldSizeAtItsPosition) {
  // One unit square centred on (1, 2) covers x from 0.5 to 1.5 and y from 1.5 to 2.5, so 1.4 is
  // inside while x = 1.6 and y = 1.4 are outside.
  sprite("test/red_square", {1, 2, 0});
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({1, 2}), kRed));
  EXPECT_TRUE(colorNear(pixelAtWorld({1.4f, 2.4f}), kRed));
  EXPECT_TRUE(colorNear(pixelAtWorld({1.6f, 2}), kBlack));
  EXPECT_TRUE(colorNear(pixelAtWorld({1, 1.4f}), kBlack));
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kBlack));
  preview("sprite_basic");
}

TEST_F(SpriteTest, ManifestPivotAndUnitsPlaceTheSprite) {
  sprite("test/pivot_bottom");             // 1 × 2 units standing on its origin
  sprite("test/big_square", {-3, -3, 0});  // 50 file units per world unit: 2 × 2
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 1.8f}), kBlue));
  EXPECT_TRUE(colorNear(pixelAtWorld({0, -0.2f}), kBlack));
  // Two units wide around -3 means from -4 to -2, so -3.9 is inside and -1.9 is outside.
  EXPECT_TRUE(colorNear(pixelAtWorld({-3.9f, -2.1f}), kRed));
  EXPECT_TRUE(colorNear(pixelAtWorld({-1.9f, -3}), kBlack));
}

TEST_F(SpriteTest, TintMultipliesTheSpriteColour) {
  sprite("test/white_square").color = {0, 1, 0, 1};
  auto& faded = sprite("test/white_square", {2, 0, 0});
  // Half-transparent white over the black background gives middle grey.
  faded.color = {1, 1, 1, 0.5f};
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kGreen));
  EXPECT_TRUE(colorNear(pixelAtWorld({2, 0}), {0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(SpriteTest, FlipsAndNegativeScaleMirror) {
  struct Case {
    const char* name;
    bool flipX;
    float scaleX;
    Color left;
  };
  // A flip and a negative scale each mirror the picture once, so either alone puts blue on the
  // left and both together restore green.
  const Case cases[] = {{"plain", false, 1, kGreen},
                        {"flipX", true, 1, kBlue},
                        {"negative scale", false, -1, kBlue},
                        {"both cancel", true, -1, kGreen}};
  for (const Case& c : cases) {
    auto& r = sprite("test/left_green_right_blue");
    r.flipX = c.flipX;
    r.transform().setLocalScale({c.scaleX, 1, 1});
    frame();
    EXPECT_TRUE(colorNear(pixelAtWorld({-0.5f, 0}), c.left)) << c.name;
    EXPECT_FALSE(colorNear(pixelAtWorld({0.5f, 0}), c.left)) << c.name;
    // The sprite must go before the next case, which draws its own at the same place.
    destroy(&r.gameObject());
  }
}

TEST_F(SpriteTest, RotationAndParentsTransformTheQuad) {
  auto& turned = sprite("test/red_square", {-2, 0, 0});
  // Turned by 45 degrees, the unit square reaches 0.707 along each axis. The point 0.65 on the
  // axis is now inside, and (0.45, 0.45), which an upright square would cover, is outside because
  // its coordinates add up to 0.9.
  turned.transform().setLocalEulerAngles({0, 0, 45});
  GameObject& parent = engine.world().createObject("Parent");
  parent.transform().setLocalPosition({2, 0, 0});
  parent.transform().setLocalScale({2, 2, 1});
  sprite("test/white_square", {0.5f, 0, 0}, &parent);  // at x = 3, two units wide
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({-2 + 0.65f, 0}), kRed));        // the diamond's tip
  EXPECT_TRUE(colorNear(pixelAtWorld({-2 + 0.45f, 0.45f}), kBlack));  // a square's corner
  EXPECT_TRUE(colorNear(pixelAtWorld({2.1f, 0.9f}), kWhite));
  EXPECT_TRUE(colorNear(pixelAtWorld({3.9f, -0.9f}), kWhite));
  EXPECT_TRUE(colorNear(pixelAtWorld({4.1f, 0}), kBlack));
  preview("sprite_rotation_parent");
}

// A sprite keeps its world placement between frames only while neither its transform nor a
// parent's changes: moving, turning or re-parenting either shows at once.
TEST_F(SpriteTest, MovingItOrAParentMovesTheSprite) {
  GameObject& parent = engine.world().createObject("Parent");
  GameObject& other = engine.world().createObject("Other");
  other.transform().setLocalPosition({0, -3, 0});
  auto& r = sprite("test/red_square", {1, 0, 0}, &parent);
  frame();
  ASSERT_TRUE(colorNear(pixelAtWorld({1, 0}), kRed));
  // The changes are plain function pointers, so their lambdas can't capture and get the three
  // transforms as arguments.
  struct Step {
    const char* name;
    void (*change)(Transform& own, Transform& parent, Transform& other);
    Vec2 now;
  };
  // The steps build on each other. The sprite sits at (-2, 0) in its parent; moving the parent to
  // (0, 2) puts it at (-2, 2), and turning the parent by 90 degrees swings the offset to (0, -2),
  // which lands on the origin. The new parent at (0, -3) is taken with the local position kept,
  // giving (-2, -3).
  const Step steps[] = {
      {"own move",
       [](Transform& t, Transform&, Transform&) {
         t.setLocalPosition({-2, 0, 0});
       },
       {-2, 0}},
      {"parent move",
       [](Transform&, Transform& p, Transform&) {
         p.setLocalPosition({0, 2, 0});
       },
       {-2, 2}},
      {"parent turn",
       [](Transform&, Transform& p, Transform&) {
         p.setLocalEulerAngles({0, 0, 90});
       },
       {0, 0}},
      {"new parent",
       [](Transform& t, Transform&, Transform& o) { t.setParent(&o, false); },
       {-2, -3}},
  };
  for (const Step& step : steps) {
    step.change(r.transform(), parent.transform(), other.transform());
    frame();
    EXPECT_TRUE(colorNear(pixelAtWorld(step.now), kRed)) << step.name;
  }
}

TEST_F(SpriteTest, SortingLayersThenOrderThenDepth) {
  struct Case {
    const char* name;
    const char* redLayer;
    int redOrder;
    float redZ;
    const char* whiteLayer;
    int whiteOrder;
    float whiteZ;
    Color top;
  };
  // Both sprites cover the origin, so the colour there tells which was drawn last. Each row sets a
  // later rule against an earlier one or leaves it to decide alone: order -5 in Foreground still
  // beats order 50 in Default, and order counts only within a layer. The unknown layer must rank
  // level with Default for order 1 to win over 0.
  const Case cases[] = {
      {"layer beats order", "Foreground", -5, 0, "Default", 50, 0, kRed},
      {"background below", "Background", 100, 0, "Default", 0, 0, kWhite},
      {"order inside a layer", "Default", 2, 0, "Default", 1, 0, kRed},
      {"nearer z on top", "Default", 0, -1, "Default", 0, 1, kRed},
      {"unknown layer is Default", "Nope", 1, 0, "Default", 0, 0, kRed},
  };
  for (const Case& c : cases) {
    auto& red = sprite("test/red_square", {0, 0, c.redZ});
    red.sortingLayerName = c.redLayer;
    red.sortingOrder = c.redOrder;
    auto& white = sprite("test/white_square", {0, 0, c.whiteZ});
    white.sortingLayerName = c.whiteLayer;
    white.sortingOrder = c.whiteOrder;
    frame();
    EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), c.top)) << c.name;
    // Both go, or the sprites of this case would cover those of the next.
    destroy(&red.gameObject());
    destroy(&white.gameObject());
  }
}

TEST_F(SpriteTest, HiddenAndFarSpritesAreNotDrawn) {
  auto& off = sprite("test/red_square");
  off.setEnabled(false);
  auto& inactive = sprite("test/red_square", {2, 0, 0});
  inactive.gameObject().setActive(false);
  auto& far = sprite("test/red_square", {100, 0, 0});
  sprite("test/no_such_sprite", {-2, 0, 0});
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kBlack));
  EXPECT_TRUE(colorNear(pixelAtWorld({2, 0}), kBlack));
  // The count covers the one far sprite. The disabled, the inactive and the pictureless ones drop
  // out without being counted as culled.
  EXPECT_EQ(render->lastFrameStats().culled, 1);
  EXPECT_FALSE(far.isVisible());
  off.setEnabled(true);
  // Visibility follows the enabled state at once, before another frame is drawn.
  EXPECT_TRUE(off.isVisible());
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kRed));
}

TEST_F(SpriteTest, CullingMaskSkipsLayers) {
  auto& r = sprite("test/red_square");
  r.gameObject().setLayer(5);
  // Clears bit 5 and leaves all others set, so the camera skips just the sprite's layer. The value
  // -1 further down has every bit set and shows all layers again.
  camera->cullingMask = ~(1 << 5);
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kBlack));
  camera->cullingMask = -1;
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kRed));
}

TEST_F(SpriteTest, SpriteSizeAndBoundsFollowTheTransform) {
  auto& r = sprite("test/pivot_bottom", {1, 1, 0});
  r.transform().setLocalScale({2, 1, 1});
  // The sprite's own size ignores the object's scale; the bounds below include it.
  EXPECT_EQ(r.spriteSize(), (Vec2{1, 2}));
  Vec2 lo, hi;
  // Scaled to 2 by 2 with the pivot at the bottom centre, the sprite standing on (1, 1) reaches
  // one unit to either side and two units up.
  ASSERT_TRUE(r.worldBounds(lo, hi));
  EXPECT_NEAR(lo.x, 0, 1e-5);
  EXPECT_NEAR(hi.x, 2, 1e-5);
  EXPECT_NEAR(lo.y, 1, 1e-5);
  EXPECT_NEAR(hi.y, 3, 1e-5);
}

TEST_F(SpriteTest, RedrawsReuseTheRasterisedSprite) {
  auto& r = sprite("test/red_square");
  frame();
  // The first frame may rasterise, so the count is taken after it and later frames are measured
  // against it.
  size_t made = render->sprites().rasterisations();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(render->sprites().rasterisations(), made);
  r.transform().setLocalScale({3, 3, 1});  // far larger on screen: a sharper copy
  frame();
  EXPECT_EQ(render->sprites().rasterisations(), made + 1);
}

// Sprites that stood still for some frames keep what their draw worked out (the culling
// bounds, the cache entry, the recorded command, the draw order); whatever changes next must
// draw exactly as a scene that had the new state from the start.
struct KeptDrawScene {
  // The two sprites overlap, with B above A through its sorting order, so a change of order, layer
  // or depth shows in the pixels. A hangs under a holder so that the parent can move while A's own
  // transform stays untouched.
  KeptDrawScene() {
    render = &engine.addSystem(std::make_unique<RenderSystem>(kFixtureAssets, 120, 120));
    GameObject& cam = engine.world().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    camera = &cam.addComponent<Camera>();
    camera->orthographicSize = 3;
    GameObject& holder = engine.world().createObject("Holder");
    parent = &holder.transform();
    GameObject& a = engine.world().createObject("A", &holder);
    a.transform().setLocalPosition({0.2f, 0.1f, 0});
    moving = &a.addComponent<SpriteRenderer>();
    moving->sprite = "test/left_green_right_blue";
    GameObject& b = engine.world().createObject("B");
    b.transform().setLocalPosition({0.6f, 0.3f, 0});
    b.transform().setLocalScale({1.3f, 1.3f, 1});
    other = &b.addComponent<SpriteRenderer>();
    other->sprite = "test/red_square";
    other->sortingOrder = 1;
  }
  // Draws the world once and returns a tightly packed copy of the frame. Rows are copied one by
  // one because the surface's pitch may be larger than the width times four bytes, and any padding
  // would spoil the comparison.
  std::vector<uint32_t> pixels() {
    render->drawWorld(engine.world());
    SDL_Surface* s = render->renderer().surface();
    std::vector<uint32_t> out(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y)
      std::memcpy(&out[size_t(y) * size_t(s->w)],
                  static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                  size_t(s->w) * sizeof(uint32_t));
    return out;
  }

  // The engine owns everything the pointers below refer to. They are set in the constructor and
  // are valid as long as the scene lives, which also rules out copying it.
  Engine engine{EngineConfig{.assetDir = kFixtureAssets}};
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
  Transform* parent = nullptr;
  SpriteRenderer* moving = nullptr;
  SpriteRenderer* other = nullptr;
};

TEST(KeptDrawTest, AChangeAfterStillFramesDrawsAsAFreshScene) {
  // Comes before the first scene is built, since every scene creates render components.
  registerRenderTypes();
  struct Case {
    const char* name;
    std::function<void(KeptDrawScene&)> change;
  };
  // Each entry changes one thing that kept drawing data may depend on. The edit in place turns
  // "test/red_square" into "test/big_square": the length stays at 15 characters, so a check of the
  // length alone would take the name for unchanged.
  const Case cases[] = {
      {"sprite name", [](KeptDrawScene& s) { s.moving->sprite = "test/white_square"; }},
      {"same-length name, edited in place",
       [](KeptDrawScene& s) { s.other->sprite.name.replace(5, 3, "big"); }},
      {"colour",
       [](KeptDrawScene& s) {
         s.moving->color = {0.2f, 1, 0.5f, 0.6f};
       }},
      {"flipX", [](KeptDrawScene& s) { s.moving->flipX = true; }},
      {"flipY", [](KeptDrawScene& s) { s.moving->flipY = true; }},
      {"sorting order", [](KeptDrawScene& s) { s.moving->sortingOrder = 2; }},
      {"sorting layer", [](KeptDrawScene& s) { s.other->sortingLayerName = "Background"; }},
      {"depth",
       [](KeptDrawScene& s) {
         // B's order of 1 would outrank depth, so it is first set equal to A's; then the smaller z
         // brings A to the front.
         s.other->sortingOrder = 0, s.moving->transform().setLocalPosition({0.2f, 0.1f, -1});
       }},
      {"position",
       [](KeptDrawScene& s) {
         s.moving->transform().setLocalPosition({-0.7f, 0.4f, 0});
       }},
      {"parent moved",
       [](KeptDrawScene& s) {
         // The sprite's own transform isn't touched here, so the change has to reach it through
         // the parent.
         s.parent->setLocalPosition({0.5f, -0.8f, 0});
       }},
      {"reparented",
       [](KeptDrawScene& s) { s.moving->transform().setParent(&s.other->transform(), false); }},
      {"scale (a new size)",
       [](KeptDrawScene& s) {
         s.moving->transform().setLocalScale({1.7f, 1.7f, 1});
       }},
      {"turned",
       [](KeptDrawScene& s) {
         s.parent->setLocalEulerAngles({0, 0, 30});
       }},
      {"other disabled", [](KeptDrawScene& s) { s.other->setEnabled(false); }},
      {"camera moved",
       [](KeptDrawScene& s) {
         // Nothing in the scene moves, yet every position on screen does, so commands recorded for
         // the old view can't be replayed.
         s.camera->transform().setPosition({0.3f, 0.2f, -10});
       }},
      {"camera zoomed", [](KeptDrawScene& s) { s.camera->orthographicSize = 2.5f; }},
      {"cache let go", [](KeptDrawScene& s) { s.render->sprites().releaseUnpinned(); }},
  };
  for (const Case& c : cases) {
    // Each scene lives in its own block, so the first, with its engine and caches, is gone before
    // the second is built.
    std::vector<uint32_t> kept, fresh;
    {
      KeptDrawScene s;
      // Two unchanged draws give the scene the chance to keep its results before the change
      // arrives.
      s.pixels();
      s.pixels();
      c.change(s);
      kept = s.pixels();
    }
    {
      KeptDrawScene s;
      // Here the change comes before the first draw, so nothing has been kept and the result is
      // the reference.
      c.change(s);
      fresh = s.pixels();
    }
    // All 120 by 120 pixels must match exactly, with no tolerance for colour.
    EXPECT_TRUE(kept == fresh) << c.name;
  }
}

}  // namespace
}  // namespace vt::testing
