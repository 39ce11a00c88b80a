// The camera follower, pinch zoom, the still-on-screen helper and parallax layers.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "src/sling/camera_rig.h"
#include "src/sling/camera_view.h"
#include "tests/game/sling/sling_fixture.h"

namespace vt::sling::testing {
namespace {

// Each test starts from a fresh camera at x 0, y 1, z -10 with size 5, and the numbers expected
// below are counted from these.
class CameraTest : public SlingTest {
 protected:
  void SetUp() override {
    cam = &engine.world().createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 1, -10});
    view::setOrthographicSize(*cam, 5);
  }
  float size() const { return view::orthographicSize(*cam); }
  GameObject* cam = nullptr;
};

TEST_F(CameraTest, FollowerStopsAtMaxCameraXAndLetsGoOfARemovedBall) {
  CameraFollow& follow = cam->addComponent<CameraFollow>();
  GameObject& ball = engine.world().createObject("Ball");
  ball.transform().setPosition({40, 3, 0});
  follow.birdToFollow = &ball;
  follow.isFollowing = true;
  tick();
  // The ball at x 40 is past the limit, so the camera stops at 12. It keeps its own y of 1
  // although the ball is at 3.
  EXPECT_EQ(cam->transform().position(), Vec3(12, 1, -10));
  ball.transform().setPosition({5, 3, 0});
  tick();
  EXPECT_FLOAT_EQ(cam->transform().position().x, 5);
  vt::destroy(&ball);
  tick(2);
  EXPECT_FALSE(follow.isFollowing);
  EXPECT_FLOAT_EQ(cam->transform().position().x, 5);
}

TEST_F(CameraTest, FollowerZoomsInWhileTheClockIsSlowAndNeverBelowFour) {
  CameraFollow& follow = cam->addComponent<CameraFollow>();
  GameObject& ball = engine.world().createObject("Ball");
  follow.birdToFollow = &ball;
  follow.isFollowing = true;
  Time::setTimeScale(0.75f);
  tick();
  // One tick takes off 0.02 * 0.75 = 0.015, so the size becomes 4.985.
  EXPECT_NEAR(size(), 5 - 0.02f * 0.75f, 1e-5);
  advance(3);
  EXPECT_FLOAT_EQ(size(), 4);
  Time::setTimeScale(1);
  follow.isFollowing = false;
  advance(0.5f);
  EXPECT_NEAR(size(), 4.5f, 0.03f);
  advance(2);
  EXPECT_FLOAT_EQ(size(), 5) << "drifts back home and no further";
}

TEST_F(CameraTest, TwoFingersSpreadingByAHundredZoomInByOne) {
  ZoomInOut& zoom = cam->addComponent<ZoomInOut>();
  // This tick runs before the size is set to 8, so defaultSize is 5 and there is room to zoom in.
  tick();
  ASSERT_FLOAT_EQ(zoom.defaultSize, 5);
  view::setOrthographicSize(*cam, 8);
  input().injectTouch(0, TouchPhase::Began, 600, 360);
  input().injectTouch(1, TouchPhase::Began, 700, 360);
  tick();
  EXPECT_FLOAT_EQ(size(), 8);
  input().injectTouch(0, TouchPhase::Moved, 550, 360);
  input().injectTouch(1, TouchPhase::Moved, 750, 360);
  // The gap between the fingers grows from 100 to 200, which takes 1 off the size of 8.
  tick();
  EXPECT_NEAR(size(), 7, 1e-4);
  zoom.birdState = BirdState::Thrown;
  // The gap closes from 200 to 0, which at the same rate would widen the view to 9; the Thrown
  // state holds it at 7.
  input().injectTouch(0, TouchPhase::Moved, 650, 360);
  input().injectTouch(1, TouchPhase::Moved, 650, 360);
  tick();
  EXPECT_NEAR(size(), 7, 1e-4) << "no zoom while the ball flies";
}

TEST_F(CameraTest, PinchNeverGoesBelowTheStartSize) {
  cam->addComponent<ZoomInOut>();
  tick();
  input().injectTouch(0, TouchPhase::Began, 600, 360);
  input().injectTouch(1, TouchPhase::Began, 700, 360);
  tick();
  // The gap grows by 600, which would take 6 off the size; it stays at 5.
  input().injectTouch(0, TouchPhase::Moved, 300, 360);
  input().injectTouch(1, TouchPhase::Moved, 1000, 360);
  tick();
  EXPECT_FLOAT_EQ(size(), 5);
}

TEST_F(CameraTest, ResetOpensTheViewAtStartButKeepsItsLowerLimit) {
  Reset& reset = cam->addComponent<Reset>();
  tick(2);
  // defaultSize holds the size from before the view was opened to 5.8.
  EXPECT_FLOAT_EQ(reset.defaultSize, 5);
  EXPECT_FLOAT_EQ(size(), 5.8f);
}

TEST_F(CameraTest, ParallaxLayerMovesByTheCameraMoveOverItsFactor) {
  GameObject& layer = engine.world().createObject("Layer");
  layer.transform().setPosition({1, 2, 0});
  layer.addComponent<ParallaxScroll>().parallaxFactor = 4;
  // The layer first sees the camera at x 0. The later move of 2 over the factor 4 shifts it by
  // 0.5, from 1 to 1.5.
  tick();
  cam->transform().setPosition({2, 1, -10});
  tick();
  EXPECT_NEAR(layer.transform().position().x, 1.5f, 1e-5);
  EXPECT_FLOAT_EQ(layer.transform().position().y, 2);
}

TEST_F(CameraTest, NoZoomMoveKeepsItsScreenPlaceWhileZooming) {
  GameObject& pinned = engine.world().createObject("Pinned");
  pinned.transform().setPosition({3, -2, 0});
  pinned.addComponent<NoZoomMove>();
  tick();
  Vec3 before = view::worldToViewportPoint(pinned.transform().position());
  // Offsets from the camera must grow by 7/5 to look unchanged: x goes from 3 to 4.2, and y, 3
  // below the camera, from -2 to -3.2.
  view::setOrthographicSize(*cam, 7);
  tick();
  Vec3 after = view::worldToViewportPoint(pinned.transform().position());
  EXPECT_NEAR(after.x, before.x, 1e-5);
  EXPECT_NEAR(after.y, before.y, 1e-5);
}

}  // namespace
}  // namespace vt::sling::testing
