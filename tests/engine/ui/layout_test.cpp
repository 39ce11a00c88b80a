// Canvas scaling from the 1920 × 1080 reference and rectangles from anchors, pivot and size.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"

namespace vt::testing {
namespace {

// Each case builds a bare Canvas with no engine or scene, so the scale is computed from the canvas
// fields and the screen size alone. Match 0 takes width / 1920 and match 1 takes height / 1080.
// Expand takes the smaller of the two: 1680 x 720 gives min(0.875, 0.667) = 0.667.
TEST(CanvasScale, ExpandsOrMatchesWidthHeightOrBetween) {
  constexpr float kExpand = -1;  // the default match: the reference rectangle fits the screen
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1920, 1080, 0, 1},
      {960, 540, 0, 0.5f},
      {1280, 720, 0.5f, 2.0f / 3},
      {1080, 1920, 0, 0.5625f},
      {1080, 1920, 1, 1920.0f / 1080},
      {1080, 1920, 0.5f, 1.0f},  // the geometric mean of 0.5625 and 1.78
      {3840, 1080, 1, 1},
      {1920, 1080, kExpand, 1},
      {960, 720, kExpand, 0.5f},            // 4:3: the width decides
      {1680, 720, kExpand, 720.0f / 1080},  // 21:9: the height decides
      {720, 1280, kExpand, 0.375f},         // portrait: the width decides
  };
  for (const Case& c : cases) {
    Canvas canvas;
    // The -1 is a marker for this table and never reaches the canvas. That branch checks that a
    // new Canvas already has the Expand mode, so the expected scales also pin the default.
    if (c.match == kExpand) {
      EXPECT_EQ(canvas.screenMatchMode, ScreenMatchMode::Expand);
    } else {
      canvas.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
      canvas.matchWidthOrHeight = c.match;
    }
    EXPECT_NEAR(canvas.scaleFor(c.w, c.h), c.scale, 1e-3)
        << c.w << "x" << c.h << " match " << c.match;
  }
  // A canvas laid out for a narrower width grows on tall screens only: landscape shapes keep
  // the plain rule, portrait fits the narrower width, and the scale eases in between.
  const struct {
    int w, h;
    float scale;
  } narrow[] = {
      {1920, 1080, 1},
      {960, 720, 0.5f},
      {1680, 720, 720.0f / 1080},
      {720, 1280, 720.0f / 1440},
      {1080, 2400, 1080.0f / 1440},                    // taller than 9:16: still the narrower width
      {1000, 1000, 1000.0f / (1920 - 480 * 0.4324f)},  // a square: part of the way
  };
  for (const auto& c : narrow) {
    Canvas canvas;
    canvas.portraitWidth = 1440;
    EXPECT_NEAR(canvas.scaleFor(c.w, c.h), c.scale, 1e-3) << c.w << "x" << c.h << " narrow";
  }
  Canvas wider;
  wider.portraitWidth = 2400;  // wider than the reference: no effect
  // 720 / 1920 = 0.375 is the plain rule; dividing by the portrait width of 2400 would give 0.3
  // instead.
  EXPECT_NEAR(wider.scaleFor(720, 1280), 0.375f, 1e-4);
  Canvas fixed;
  fixed.scaleMode = CanvasScaleMode::ConstantPixelSize;
  fixed.scaleFactor = 2;
  // The 100 x 100 screen would scale to about 0.05 under Expand, so getting 2 back shows that the
  // screen size plays no part in this mode.
  EXPECT_EQ(fixed.scaleFor(100, 100), 2);
}

using LayoutTest = UiFixture;

// Positions and sizes are in canvas units, which the 960 x 540 test screen halves. An element's
// size is the span between its anchors plus sizeDelta. The stretched case is 1920 - 200 = 1720
// units wide, or 860 px, and its centred pivot leaves 50 px on either side: 50 to 910.
TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
  struct Case {
    const char* name;
    const char* rect;           // RectTransform fields
    Vec2 bottomLeft, topRight;  // screen pixels (canvas scale 0.5)
  };
  const Case cases[] = {
      {"bottom-left corner",
       R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 50], "sizeDelta": [200, 100])",
       {50, 25},
       {150, 75}},
      {"centre", R"("anchoredPosition": [0, 0], "sizeDelta": [400, 200])", {380, 220}, {580, 320}},
      {"stretched with margins",
       R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-200, -100])",
       {50, 25},
       {910, 515}},
      {"top-right pinned",
       R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [100, 100])",
       {900, 480},
       {950, 530}},
      {"top strip",
       R"("anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120])",
       {0, 480},
       {960, 540}},
  };
  for (const Case& c : cases) {
    // The case's fields are spliced in after the component's type. Whatever a case leaves out,
    // such as the pivot of the centred box, is therefore tested at its default.
    std::string json =
        std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Box", "components": [{"type": "RectTransform", )") +
        c.rect + "}]}]}]";
    GameObject* root = load(json.c_str());
    ASSERT_TRUE(root) << c.name;
    frame();
    auto* rt = root->transform().find("Box")->gameObject().getComponent<RectTransform>();
    // Corner 0 is the bottom-left and corner 2 the top-right while the element is neither rotated
    // nor flipped; together they fix the whole rectangle.
    Vec2 corners[4];
    rt->screenCorners(corners);
    EXPECT_NEAR(corners[0].x, c.bottomLeft.x, 1e-3) << c.name;
    EXPECT_NEAR(corners[0].y, c.bottomLeft.y, 1e-3) << c.name;
    EXPECT_NEAR(corners[2].x, c.topRight.x, 1e-3) << c.name;
    EXPECT_NEAR(corners[2].y, c.topRight.y, 1e-3) << c.name;
    // Each case loads its own object named Canvas, so the last one is removed before the next is
    // built.
    destroy(root);
    frame();
  }
}

// Anchors are fractions of the direct parent's rectangle, not of the canvas. The child's anchors
// run from 0.5 to 1 across the panel and, with a zero sizeDelta, it fills that span exactly.
TEST_F(LayoutTest, ChildrenLayOutInsideTheirParent) {
  GameObject* root = load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                        "pivot": [0, 0], "anchoredPosition": [200, 200], "sizeDelta": [400, 200]}],
       "children": [{"name": "Half", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1],
                                                     "sizeDelta": [0, 0]}]}]}]}])");
  ASSERT_TRUE(root);
  frame();
  auto* half = engine.world().find("Canvas/Panel/Half")->getComponent<RectTransform>();
  Vec2 c[4];
  half->screenCorners(c);
  EXPECT_NEAR(c[0].x, 200, 1e-3);  // panel from x 100 to 300 px; its right half
  EXPECT_NEAR(c[2].x, 300, 1e-3);
  EXPECT_NEAR(c[0].y, 100, 1e-3);
  EXPECT_NEAR(c[2].y, 200, 1e-3);
}

// Resizing changes both the canvas scale and the place of the anchor. The 100-unit corner box is
// 50 px wide at first, with its centre 25 px from the right edge; at 1920 x 1080 it is 100 px
// wide, with its centre 50 px in. The new layout is read after a frame has run.
TEST_F(LayoutTest, ScreenSizeChangesRelayout) {
  GameObject* root = load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                                         "pivot": [1, 0], "sizeDelta": [100, 100]}]}]}])");
  ASSERT_TRUE(root);
  frame();
  EXPECT_NEAR(centreOf("Canvas/Corner").x, 960 - 25, 1e-3);
  render->resize(1920, 1080);
  frame();
  EXPECT_NEAR(centreOf("Canvas/Corner").x, 1920 - 50, 1e-3);
  EXPECT_NEAR(centreOf("Canvas/Corner").y, 50, 1e-3);
}

// Position can be written from two sides, and a frame reconciles them. A move of the transform is
// in pixels and is turned back into canvas units: 30 px / 0.5 = 60 units on top of the original
// 10. Without that write-back the next layout would put the box back where it was.
TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  GameObject* root = load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Box", "components": [{"type": "RectTransform", "anchoredPosition": [10, 20]}]}]}])");
  ASSERT_TRUE(root);
  frame();
  GameObject* box = engine.world().find("Canvas/Box");
  auto* rt = box->getComponent<RectTransform>();
  EXPECT_NEAR(box->transform().position().x, 480 + 5, 1e-3);  // world position is screen pixels
  box->transform().setPosition(box->transform().position() +
                               Vec3{30, 0, 0});  // as a move tween does
  frame();
  EXPECT_NEAR(rt->anchoredPosition.x, 10 + 60, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition.y, 20, 1e-3);
  EXPECT_NEAR(centreOf("Canvas/Box").x, 480 + 35, 1e-3);
  // The earlier transform move must not stick: once the field is written, layout follows it and
  // returns the box to the screen centre.
  rt->anchoredPosition = {0, 0};  // and code may set the anchored position again
  frame();
  EXPECT_NEAR(centreOf("Canvas/Box").x, 480, 1e-3);
}

// The pivot is the bottom-left corner and sits at the screen centre (480, 270), so corner 0 stays
// put under scaling. The opposite corner starts 100 px right and 100 px up. A quarter turn
// anticlockwise carries that offset to 100 px left and 100 px up, hence (380, 370).
TEST_F(LayoutTest, ScaleAndRotationActAroundThePivot) {
  GameObject* root = load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Box", "transform": {"scale": [2, 2, 1]},
       "components": [{"type": "RectTransform", "pivot": [0, 0], "sizeDelta": [100, 100]}]}]}])");
  ASSERT_TRUE(root);
  frame();
  auto* rt = engine.world().find("Canvas/Box")->getComponent<RectTransform>();
  Vec2 c[4];
  rt->screenCorners(c);
  EXPECT_NEAR(c[0].x, 480, 1e-3);
  EXPECT_NEAR(c[2].x, 580, 1e-3);  // 100 units × 0.5 px × 2
  rt->transform().setLocalEulerAngles({0, 0, 90});
  frame();
  rt->screenCorners(c);
  EXPECT_NEAR(c[2].x, 380, 1e-2);
  EXPECT_NEAR(c[2].y, 370, 1e-2);
}

TEST_F(LayoutTest, PinnedElementStaysOverItsWorldPointAtEveryShape) {
  // A camera fitting a 20 x 11.25 play area and a hint pinned to a world point under a stretched
  // panel: the canvas scale and the world's scale change differently with the window's shape.
  GameObject* root = load(R"([
      {"name": "Camera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographicSize": 5.625,
                       "playArea": {"min": [-10, -5.625], "max": [10, 5.625]}}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "portraitWidth": 1400}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "sizeDelta": [-40, -40]}],
         "children": [
          {"name": "Hint", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                           "anchoredPosition": [260, -60], "sizeDelta": [170, 170]},
                                          {"type": "WorldPin", "worldPoint": [2.7, -0.62]}]}]}]}])");
  ASSERT_TRUE(root);
  const Camera* camera = engine.world().find("Camera")->getComponent<Camera>();
  const struct {
    int w, h;
  } shapes[] = {{1920, 1080}, {1280, 720}, {720, 1280}, {1920, 820}, {1000, 1000}};
  // The hint's authored anchoredPosition is close to the pinned point only at the reference size.
  // There one world unit is 1080 / 11.25 = 96 px, so the point is at x 960 + 2.7 * 96 = 1219.2,
  // while the authored 260 would give 1220. The 0.01 px tolerance therefore tells pinning from
  // plain layout even at the first shape.
  for (const auto& s : shapes) {
    render->resize(s.w, s.h);
    frame();
    Vec3 want = camera->worldToScreenPoint({2.7f, -0.62f, 0});
    Vec2 at = centreOf("Canvas/Panel/Hint");
    EXPECT_NEAR(at.x, want.x, 0.01f) << s.w << "x" << s.h;
    EXPECT_NEAR(at.y, want.y, 0.01f) << s.w << "x" << s.h;
  }
  // Without a camera the pinned element stays where it was last laid out.
  engine.world().find("Camera")->setActive(false);
  // Read after the camera is switched off but before another frame, so this is still the place the
  // last pinned layout gave, at 1000 x 1000.
  Vec2 before = centreOf("Canvas/Panel/Hint");
  frame();
  EXPECT_NEAR(centreOf("Canvas/Panel/Hint").x, before.x, 1e-3);
}

// Covers both ways of having no screen point: a RectTransform with no canvas above it, and an
// object with no RectTransform at all.
TEST_F(LayoutTest, ElementsOutsideACanvasHaveNoScreenPoint) {
  GameObject& loose = engine.world().createObject("Loose");
  loose.addComponent<RectTransform>();
  EXPECT_FALSE(UiSystem::screenPointOf(loose));
  EXPECT_FALSE(UiSystem::screenPointOf(engine.world().createObject("Plain")));
}

}  // namespace
}  // namespace vt::testing
