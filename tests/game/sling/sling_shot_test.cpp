// Pulling and releasing the slingshot through injected pointer input.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "src/core/global.h"
#include "src/sling/bird.h"
#include "src/sling/camera_view.h"
#include "src/sling/sling_shot.h"
#include "tests/game/sling/sling_fixture.h"

namespace vt::sling::testing {
namespace {

// Puts one ball on a slingshot whose rest point is the world origin. Gestures are given in world
// units; press, drag and release each inject one event and run one frame, so its effect can be
// checked straight afterwards.
class SlingShotTest : public SlingTest {
 protected:
  void SetUp() override {
    World& w = engine.world();
    GameObject& cam = w.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    GameObject& root = w.createObject("Slingshot");
    GameObject& left = w.createObject("Left", &root);
    left.transform().setPosition({-0.5f, 0, 0});
    GameObject& right = w.createObject("Right", &root);
    right.transform().setPosition({0.5f, 0, 0});
    GameObject& wait = w.createObject("Wait", &root);
    // Inactive until the band ends and the waiting place are set, since the rest point is worked
    // out from the band ends.
    root.setActive(false);
    sling = &root.addComponent<SlingShot>();
    sling->leftSlingShootOrigin = &left;
    sling->rightSlingShootOrigin = &right;
    sling->birdWaitPosition = &wait;
    sling->throwSpeed = 7;
    root.setActive(true);
    GameObject& b = w.createObject("Ball");
    b.setTag("Bird");
    body = &b.addComponent<Rigidbody2D>();
    collider = &b.addComponent<CircleCollider2D>();
    bird = &b.addComponent<Bird>();
    ball = &b;
    sling->birdToThrow = &b;
    sling->addBirdThrown([this] { ++throws; });
    tick();
  }

  // Lets the tests state pulls in world units, whatever the screen size.
  Vec2 screenOf(Vec2 world) { return view::worldToScreenPoint(world).xy(); }
  void press(Vec2 world) {
    Vec2 s = screenOf(world);
    input().injectPointer(PointerAction::Down, s.x, s.y);
    tick();
  }
  void drag(Vec2 world) {
    Vec2 s = screenOf(world);
    input().injectPointer(PointerAction::Move, s.x, s.y);
    tick();
  }
  void release() {
    // The position passed here does not matter: the throw goes by where the ball was last dragged.
    input().injectPointer(PointerAction::Up, 0, 0);
    tick();
  }

  SlingShot* sling = nullptr;
  GameObject* ball = nullptr;
  Rigidbody2D* body = nullptr;
  CircleCollider2D* collider = nullptr;
  Bird* bird = nullptr;
  int throws = 0;
};

TEST_F(SlingShotTest, RestIsTheMidpointOfTheBandEnds) {
  // Halfway between the band ends at x = -0.5 and x = 0.5.
  EXPECT_EQ(sling->slingShootMiddleVector, Vec3(0, 0, 0));
  EXPECT_EQ(sling->slingShootState, SlingshotState::Idle);
  EXPECT_FLOAT_EQ(collider->radius(), GameVariables::BirdColliderRadiusBig);
}

TEST_F(SlingShotTest, PullBeyondTheRadiusStopsAtOnePointFiveAndThrowsAtFullSpeed) {
  press({0, 0});
  EXPECT_EQ(sling->slingShootState, SlingshotState::UserPulling);
  // The collider shrinks to nothing while the ball is pulled and gets its normal radius at the
  // throw.
  EXPECT_FLOAT_EQ(collider->radius(), 0);
  drag({-3, 0});
  EXPECT_NEAR(ball->transform().position().x, -1.5f, 1e-3);
  EXPECT_NEAR(ball->transform().position().y, 0, 1e-3);
  EXPECT_EQ(sling->trajectoryPoints.size(), 25u);
  // The ball is held at 1.5 units, so the speed is 1.5² × 7 = 15.75, not the 63 that the 3 units
  // dragged would give.
  release();
  EXPECT_EQ(sling->slingShootState, SlingshotState::BirdFlying);
  EXPECT_EQ(Global::birdCount, 1);
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(bird->birdState(), BirdState::Thrown);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FLOAT_EQ(collider->radius(), GameVariables::BirdColliderRadiusNormal);
  // Launch speed is throwSpeed × distance²; a step of gravity has acted since.
  EXPECT_NEAR(body->velocity().x, 2.25f * 7, 1e-2);
}

TEST_F(SlingShotTest, PreviewPredictsTheLaunchVelocity) {
  press({0, 0});
  drag({-1, -1});
  float d = distance(Vec2{0, 0}, ball->transform().position().xy());
  // The offset from rest is multiplied by the distance once more, which makes the speed grow with
  // its square. Here the offset is 1 and the distance about 1.414, so x comes to about 9.9. The
  // pull stays below the 1.5 limit, so it is not cut short.
  EXPECT_NEAR(sling->segVelocity.x, (0 - ball->transform().position().x) * 7 * d, 1e-3);
  release();
  EXPECT_NEAR(body->velocity().x, sling->segVelocity.x, 1e-2);
}

// The base leans while the band is pulled sideways, carrying the band ends with it; the pull
// is still measured from the rest point of the press.
TEST_F(SlingShotTest, AOneUnitPullLaunchesAtThrowSpeedAndMatchesThePreview) {
  World& w = engine.world();
  GameObject& base = w.createObject("Base", &sling->gameObject());
  base.transform().setPosition({0, -1.72f, 0});
  sling->leftSlingShootOrigin->transform().setParent(&base.transform());
  sling->rightSlingShootOrigin->transform().setParent(&base.transform());
  GameObject& reference = w.createObject("LeftOrigin2", &base);
  reference.transform().setPosition({0.5f, 0, 0});
  sling->slingbase = &base;
  sling->leftOrgin2 = &reference;
  // Called again by hand, because the base and the reference were attached after the component had
  // already started.
  sling->Start();
  // Each pull is one unit long (0.6² + 0.8² = 1), so every direction must launch at throwSpeed ×
  // 1² = 7.
  const Vec2 pulls[] = {{-1, 0}, {0, -1}, {-0.6f, -0.8f}};
  for (Vec2 pull : pulls) {
    SCOPED_TRACE(::testing::Message() << pull.x << "," << pull.y);
    // The previous pass threw the ball, so it is put back on the slingshot, stopped and made
    // kinematic, which keeps gravity from moving it before the press.
    sling->InitializeBird();
    body->setVelocity({0, 0});
    body->setKinematic(true);
    Vec3 rest = sling->slingShootMiddleVector;
    press(rest.xy());
    // The halfway drag makes the base lean first. If the pull were measured from the shifted band
    // ends, the second drag would give a wrong length.
    drag(rest.xy() + pull * 0.5f);
    drag(rest.xy() + pull);
    Vec2 preview = sling->segVelocity;
    EXPECT_NEAR(preview.length(), sling->throwSpeed, 1e-3);
    release();
    Vec2 launched = body->velocity();
    // One physics step of gravity may have acted since the release.
    EXPECT_NEAR(launched.x, preview.x, 1e-3);
    // Wider than for x because gravity acts on y: at 9.81 m/s², one step of 0.02 s changes the
    // speed by about 0.2.
    EXPECT_NEAR(launched.y, preview.y, 0.25f);
    // The throw leaves the state at BirdFlying; the next press needs an idle slingshot.
    sling->slingShootState = SlingshotState::Idle;
  }
}

TEST_F(SlingShotTest, ReleaseAtExactlyHalfAUnitPutsTheBallBack) {
  // Set by hand with no pointer down, so the slingshot sees a pull that has just been let go.
  sling->slingShootState = SlingshotState::UserPulling;
  // Placed directly, because a drag through screen coordinates could miss 0.5 by a rounding error.
  // Exactly half a unit still counts as too short for a throw.
  ball->transform().setPosition({-0.5f, 0, 0});
  advance(0.5f);
  EXPECT_EQ(sling->slingShootState, SlingshotState::Idle);
  EXPECT_EQ(Global::birdCount, 0);
  EXPECT_EQ(throws, 0);
  EXPECT_EQ(ball->transform().position(), Vec3(0, 0, 0));
  EXPECT_GT(sling->timeSinceThrown, 0);
  EXPECT_EQ(bird->birdState(), BirdState::BeforeThrown);
}

TEST_F(SlingShotTest, AnywhereDragFollowsThePointerMovementNotItsPlace) {
  // The press is far from the ball. Moving the pointer from x = 4 to x = 3 shifts the ball by -1
  // from its rest point.
  press({4, 3});
  drag({3, 3});
  EXPECT_NEAR(ball->transform().position().x, -1, 1e-3);
  EXPECT_NEAR(ball->transform().position().y, 0, 1e-3);
}

TEST_F(SlingShotTest, WithoutAnywhereDragAPressMustHitTheBall) {
  sling->anyWhereDragEnabled = false;
  press({6, 3});
  EXPECT_EQ(sling->slingShootState, SlingshotState::Idle);
  release();
  press({1, 0});  // within the waiting ball's big touch radius
  EXPECT_EQ(sling->slingShootState, SlingshotState::UserPulling);
  // In this mode the ball goes to the pointer itself. Following the movement from 1 to -1 instead
  // would pull it 2 units, cut to 1.5.
  drag({-1, 0});
  EXPECT_NEAR(ball->transform().position().x, -1, 1e-3);
}

TEST_F(SlingShotTest, FastSwipePlaysThePullSoundOncePerThrow) {
  Vec2 rest = screenOf({0, 0});
  input().injectTouch(0, TouchPhase::Began, rest.x, rest.y);
  tick();
  ASSERT_EQ(sling->slingShootState, SlingshotState::UserPulling);
  input().injectTouch(0, TouchPhase::Moved, rest.x - 20, rest.y);  // 1000 px/s
  tick();
  input().injectTouch(0, TouchPhase::Moved, rest.x - 40, rest.y);
  tick();
  EXPECT_EQ(bank.count("SlingPull"), 1);
  EXPECT_FLOAT_EQ(bank.played.back().pitch, 1.5f);
  // One pixel in a 0.02-s frame is 50 px/s, too slow to count as a swipe.
  input().injectTouch(0, TouchPhase::Moved, rest.x - 41, rest.y);  // slow
  tick();
  input().injectTouch(0, TouchPhase::Ended, rest.x - 41, rest.y);
  tick();
  EXPECT_EQ(bank.count("SlingPull"), 1);
  EXPECT_FALSE(sling->ribbonPullSoundPlayed) << "a throw allows the sound again";
}

TEST_F(SlingShotTest, DotsModeMakesTheDotsOncePerPullAndClearsThemAtTheThrow) {
  GameObject& dot = engine.world().createObject("Dot");
  sling->oldLine = false;
  sling->_dotTemplate = &dot;
  press({0, 0});
  drag({-1, 0});
  // The second drag must reuse the dots: making them again would leave 50 instead of 25.
  drag({-1.2f, 0});
  ASSERT_EQ(sling->spots.size(), 25u);
  EXPECT_TRUE(sling->created);
  EXPECT_FALSE(sling->spots[0]->activeSelf());
  EXPECT_NEAR(sling->spots[3]->transform().localScale().x, 0.27f, 1e-5);
  // Each dot sits on the trajectory point with the same index.
  EXPECT_NEAR(sling->spots[5]->transform().position().x, sling->trajectoryPoints[5].x, 1e-5);
  // A copy, because the throw clears the dots. A reference to a destroyed object tests as false,
  // which the loop below relies on.
  std::vector<ObjectRef> dots = sling->spots;
  release();
  EXPECT_FALSE(sling->created);
  for (const ObjectRef& d : dots) EXPECT_FALSE(d);
}

TEST_F(SlingShotTest, UnsubscribedHandlerIsNotCalled) {
  int other = 0;
  auto sub = sling->addBirdThrown([&] { ++other; });
  // Only the handler behind this token goes; the one added in SetUp still counts the throw.
  sling->removeBirdThrown(sub);
  press({0, 0});
  drag({-1, 0});
  release();
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace vt::sling::testing
