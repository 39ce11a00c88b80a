// Orthographic camera: conversions between world, viewport and screen, and which camera is main.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

using CameraTest = RenderFixture;

// Checks the conversions against values worked out by hand, with the camera off the origin so that
// a forgotten translation shows.
TEST_F(CameraTest, KnownPointsLandWhereExpected) {
  camera->orthographicSize = 5;
  camera->transform().setPosition({2, 1, -10});
  // 200 × 200 pixels over 10 × 10 units: 20 pixels per unit, camera at the centre.
  Vec3 centre = camera->worldToScreenPoint({2, 1, 0});
  EXPECT_FLOAT_EQ(centre.x, 100);
  EXPECT_FLOAT_EQ(centre.y, 100);
  // Screen z is the distance in front of the camera: 0 - (-10) = 10.
  EXPECT_FLOAT_EQ(centre.z, 10);
  // This point is 5 units left of and 5 below the camera, so it falls on the bottom-left corner,
  // where screen coordinates start.
  Vec3 corner = camera->worldToScreenPoint({-3, -4, 0});
  EXPECT_NEAR(corner.x, 0, 1e-4);
  EXPECT_NEAR(corner.y, 0, 1e-4);
  // The opposite corner, (2 + 5, 1 + 5), is (1, 1) in viewport coordinates, whatever the pixel
  // size.
  Vec3 vp = camera->worldToViewportPoint({7, 6, 0});
  EXPECT_NEAR(vp.x, 1, 1e-5);
  EXPECT_NEAR(vp.y, 1, 1e-5);
  // The way back: pixel (200, 0) is the bottom-right corner, giving (2 + 5, 1 - 5), and a depth of
  // 10 from z = -10 gives z = 0.
  Vec3 world = camera->screenToWorldPoint({200, 0, 10});
  EXPECT_NEAR(world.x, 7, 1e-4);
  EXPECT_NEAR(world.y, -4, 1e-4);
  EXPECT_NEAR(world.z, 0, 1e-4);
}

TEST_F(CameraTest, ConversionsRoundTrip) {
  struct Case {
    int width, height;
    float size;
    Vec3 position;
  };
  // Square, wide and tall frames with different zooms. The last camera stands at z = 0, so the
  // test point at z = -1 is behind it and must still convert back exactly.
  const Case cases[] = {
      {200, 200, 5, {0, 0, -10}}, {1280, 720, 3.2f, {12, -4, -10}}, {720, 1280, 8, {-3, 2.5f, 0}}};
  for (const Case& c : cases) {
    render->resize(c.width, c.height);
    camera->orthographicSize = c.size;
    camera->transform().setPosition(c.position);
    EXPECT_NEAR(camera->aspect(), float(c.width) / float(c.height), 1e-5);
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{5.5f, -2.25f, 3}, Vec3{-100, 40, -1}}) {
      Vec3 s = camera->worldToScreenPoint(p);
      Vec3 back = camera->screenToWorldPoint(s);
      EXPECT_NEAR(back.x, p.x, 1e-3) << c.width << "x" << c.height;
      EXPECT_NEAR(back.y, p.y, 1e-3);
      EXPECT_NEAR(back.z, p.z, 1e-3);
      Vec3 v = camera->worldToViewportPoint(p);
      Vec3 vb = camera->viewportToWorldPoint(v);
      EXPECT_NEAR(vb.x, p.x, 1e-3);
      EXPECT_NEAR(vb.y, p.y, 1e-3);
      // Screen y grows upwards with world y.
      Vec3 above = camera->worldToScreenPoint(p + Vec3{0, 1, 0});
      // For the 1280 × 720 case this is 720 / (2 × 3.2) = 112.5 pixels for one world unit.
      EXPECT_NEAR(above.y - s.y, camera->pixelsPerUnit(), 1e-2);
    }
  }
}

TEST_F(CameraTest, FrameMappingAgreesWithScreenPoints) {
  camera->transform().setPosition({1.5f, -2, -10});
  Affine2 toFrame = camera->worldToFrame();
  Vec2 p{3, 1};
  Vec2 frame = toFrame.apply(p);
  Vec3 screen = camera->worldToScreenPoint(p);
  EXPECT_NEAR(frame.x, screen.x, 1e-4);
  // Frame coordinates count y downwards from the top and screen coordinates upwards from the
  // bottom: in a frame 200 high, screen y 20 is frame y 180.
  EXPECT_NEAR(frame.y, float(Screen::height()) - screen.y, 1e-4);
}

// The play area shows whole at every frame shape, centred, with one side exactly filled; the
// view then moves and zooms with the camera.
TEST_F(CameraTest, APlayAreaShowsWholeAtEveryFrameShape) {
  struct Case {
    int width, height;
    PlayArea area;
    Vec2 home;
    float tightHalfHeight;  // the view's half height at home: the area's, or its width's share
  };
  const PlayArea rope{{-10, -5.625f}, {10, 5.625f}};
  // The area is 29 × 14 with its centre at (6.5, 0.9). The camera's home in these cases is x = 7,
  // so the test can tell centring on the area from centring on the camera.
  const PlayArea offCentre{{-8, -6.1f}, {21, 7.9f}};  // a level reaching further right
  // The half height is the larger of the area's own and its half width divided by the aspect. For
  // the 4:3 rope case that is max(5.625, 10 × 3/4) = 7.5; for the wide offCentre case it is max(7,
  // 14.5 × 9/16), about 8.16.
  const Case cases[] = {
      {1280, 720, rope, {0, 0}, 5.625f},          // 16:9: exactly the area
      {960, 720, rope, {0, 0}, 7.5f},             // 4:3: the width decides, sky and soil show
      {1680, 720, rope, {0, 0}, 5.625f},          // 21:9: the height decides, more at the sides
      {720, 1280, rope, {0, 0}, 10 * 16.0f / 9},  // portrait
      {1280, 720, offCentre, {7, 0.9f}, 14.5f * 9 / 16},
      {960, 720, offCentre, {7, 0.9f}, 14.5f * 3 / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    render->resize(c.width, c.height);
    GameObject& o = engine.world().createObject("Fitted");
    o.transform().setPosition({c.home.x, c.home.y, -10});
    // Kept inactive while the camera is set up, because home is recorded on first enabling and the
    // play area must be known by then.
    o.setActive(false);
    Camera& cam = o.addComponent<Camera>();
    cam.orthographicSize = 7;
    cam.playArea = c.area;
    o.setActive(true);  // home: where it stands when first enabled
    Vec2 lo, hi;
    cam.viewBounds(lo, hi);
    // The view may be larger than the area but must contain it; the half-height check below then
    // rules out a view that is needlessly large.
    EXPECT_LE(lo.x, c.area.min.x + 1e-3f);
    EXPECT_LE(lo.y, c.area.min.y + 1e-3f);
    EXPECT_GE(hi.x, c.area.max.x - 1e-3f);
    EXPECT_GE(hi.y, c.area.max.y - 1e-3f);
    EXPECT_NEAR(cam.viewHalfHeight(), c.tightHalfHeight, 1e-3f);
    Vec2 centre = (c.area.min + c.area.max) * 0.5f;
    EXPECT_NEAR(cam.viewCenter().x, centre.x, 1e-3f);
    EXPECT_NEAR(cam.viewCenter().y, centre.y, 1e-3f);
    // Following and zooming act on the fitted view.
    o.transform().setPosition({c.home.x + 3, c.home.y, -10});
    // Zoom is relative to the size at home: going from 7 to 3.5 halves the fitted half height, for
    // example from 7.5 to 3.75.
    cam.orthographicSize = 3.5f;
    EXPECT_NEAR(cam.viewCenter().x, centre.x + 3, 1e-3f);
    EXPECT_NEAR(cam.viewHalfHeight(), c.tightHalfHeight / 2, 1e-3f);
    Vec3 there = cam.screenToWorldPoint(cam.worldToScreenPoint({5, 1, 0}));
    EXPECT_NEAR(there.x, 5, 1e-3f);
    // Destruction is completed by the frame that follows, so the next case starts without this
    // camera.
    engine.world().destroy(o);
    frame();
  }
}

TEST_F(CameraTest, APlayAreaIsReadFromSceneDataAndCheckedThere) {
  struct Case {
    const char* json;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {R"({"min": [-10, -5], "max": [10, 5]})", ""},
      {"null", ""},
      {R"({"min": [10, -5], "max": [-10, 5]})", "max must be above and to the right of min"},
      {R"({"min": [0, 0]})", "needs both min and max"},
      {R"({"min": [0, 0], "max": [1, 1], "centre": [0, 0]})", "unknown key 'centre'"},
      {R"([0, 0, 1, 1])", "expected {"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A minimal reading context that lets the field reader run without building a scene. It keeps
    // the last message for comparison, and ignores object references because a play area has none.
    struct Capture : ReadContext {
      std::string error;
      void fail(std::string message) override { error = message; }
      void deferObjectRef(ObjectRefText, std::function<std::string(GameObject*)>) override {}
    } ctx;
    PlayArea area;
    FieldTraits<PlayArea>::read(nlohmann::json::parse(c.json), area, ctx);
    // Tests the first character, as an empty C string holds just its terminator; comparing the
    // pointer would not tell the cases apart.
    if (*c.error == 0) {
      EXPECT_EQ(ctx.error, "");
    } else {
      EXPECT_NE(ctx.error.find(c.error), std::string::npos) << ctx.error;
    }
  }
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
  GameObject& other = engine.world().createObject("Side Camera");
  Camera& side = other.addComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  camera->gameObject().setTag("Untagged");
  // Losing the tag changes nothing yet, since neither camera is tagged now and the fixture's own
  // comes first.
  EXPECT_EQ(Camera::main(), camera);  // first enabled
  other.setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &side);
  // An inactive object drops out of the choice in spite of its tag, so the untagged camera takes
  // over again.
  other.setActive(false);
  EXPECT_EQ(Camera::main(), camera);
  // One camera is disabled and the other sits on an inactive object, so no candidate is left and
  // the result is null.
  camera->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ClearsWithTheBackgroundAndBlackWithoutCameras) {
  camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  frame();
  EXPECT_TRUE(colorNear(render->renderer().pixel(10, 10), {0.2f, 0.4f, 0.6f, 1}, 0.01f));
  // With no camera drawing, the frame must still be cleared, or the previous background colour
  // would stay visible.
  camera->setEnabled(false);
  frame();
  EXPECT_TRUE(colorNear(render->renderer().pixel(10, 10), kBlack));
}

}  // namespace
}  // namespace vt::testing
