// Orthographic camera: conversions between world, viewport and screen, and which camera is main.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

using CameraTest = RenderFixture;

TEST_F(CameraTest, KnownPointsLandWhereExpected) {
  camera->orthographicSize = 5;
  camera->transform().setPosition({2, 1, -10});
  // 200 × 200 pixels over 10 × 10 units: 20 pixels per unit, camera at the centre.
  Vec3 centre = camera->worldToScreenPoint({2, 1, 0});
  EXPECT_FLOAT_EQ(centre.x, 100);
  EXPECT_FLOAT_EQ(centre.y, 100);
  EXPECT_FLOAT_EQ(centre.z, 10);
  Vec3 corner = camera->worldToScreenPoint({-3, -4, 0});
  EXPECT_NEAR(corner.x, 0, 1e-4);
  EXPECT_NEAR(corner.y, 0, 1e-4);
  Vec3 vp = camera->worldToViewportPoint({7, 6, 0});
  EXPECT_NEAR(vp.x, 1, 1e-5);
  EXPECT_NEAR(vp.y, 1, 1e-5);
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
  EXPECT_NEAR(frame.y, float(Screen::height()) - screen.y, 1e-4);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
  GameObject& other = engine.world().createObject("Side Camera");
  Camera& side = other.addComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  camera->gameObject().setTag("Untagged");
  EXPECT_EQ(Camera::main(), camera);  // first enabled
  other.setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &side);
  other.setActive(false);
  EXPECT_EQ(Camera::main(), camera);
  camera->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ClearsWithTheBackgroundAndBlackWithoutCameras) {
  camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  frame();
  EXPECT_TRUE(colorNear(render->renderer().pixel(10, 10), {0.2f, 0.4f, 0.6f, 1}, 0.01f));
  camera->setEnabled(false);
  frame();
  EXPECT_TRUE(colorNear(render->renderer().pixel(10, 10), kBlack));
}

}  // namespace
}  // namespace vt::testing
