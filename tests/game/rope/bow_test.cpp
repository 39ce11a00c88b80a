// The bow: drag measurement, force clamp, nock pull, trajectory dots, arrows left, the
// second release before the next arrow, the reward grant and the level-1 analytics.

#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/rigidbody2d.h"
#include "src/rope/arrow.h"
#include "src/rope/bow_string.h"
#include "src/rope/gad_script.h"
#include "src/rope/sprite_bridge.h"
#include "tests/game/rope/rope_fixture.h"

namespace vt::rope::test {
namespace {

using gibbet::GameManager;

// Several tests build a second bow in the same run, and the reference returned here dies with its
// scene, so it must not be used after destroySceneObjects().
class BowTest : public RopeTest {
 protected:
  // A round with `arrows`, a bow, and one frame so both have started.
  BowManager& readyBow(int arrows) {
    round(arrows, 1);
    BowManager& b = bow();
    frames();
    return b;
  }
};

// One drag length and what it must give. A drag of 0.1 gives a force share of 0.1 and preview
// speed 10; a drag of 0.5 gives only 0.2 but still previews at 50.
struct DragCase {
  float drag;
  float expectedForceShare;  // of arrowForce
  float previewSpeed;        // 100 × drag, unclamped
};

TEST_F(BowTest, ForceIsClampedAtAFifthWhileThePreviewIsNot) {
  for (DragCase c :
       {DragCase{0.1f, 0.1f, 10}, DragCase{0.2f, 0.2f, 20}, DragCase{0.5f, 0.2f, 50}}) {
    SCOPED_TRACE(c.drag);
    BowManager& b = readyBow(5);
    // Taken before the release, because the bow swaps b.arrow for the next arrow 0.2 s after a
    // shot.
    Ref<GameObject> arrowOnBow = b.arrow;
    press({0.8f, 0.5f});
    moveTo({0.8f - c.drag, 0.5f});
    EXPECT_NEAR(b.distance, c.drag, 1e-4);
    EXPECT_NEAR(b.velocityarrow.length(), c.previewSpeed, 1e-3);
    EXPECT_NEAR(BowManager::Angle, 0, 1e-3);  // dragging left aims right
    release({0.8f - c.drag, 0.5f});
    EXPECT_NEAR(BowManager::Force, c.expectedForceShare * b.arrowForce, 1e-2);
    ASSERT_TRUE(arrowOnBow);
    EXPECT_TRUE(arrowOnBow->getComponent<Arrow>()->isFiring);
    EXPECT_EQ(arrowOnBow->transform().parent(), nullptr);
    // Force, Angle and the arrow count are static and outlive the scene, so each case empties the
    // world, runs a frame and resets them before the next bow is built.
    world().destroySceneObjects();
    frames();
    resetRopeStatics();
  }
}

// The aim is opposite to the drag: moving by (-0.1, -0.1) gives atan2(0.1, 0.1), which is 45
// degrees. The static angle, the static Euler vector and the bow's own rotation must all agree on
// it.
TEST_F(BowTest, DragDownLeftAimsUpRightAndTurnsTheBow) {
  BowManager& b = readyBow(5);
  press({0.5f, 0.5f});
  moveTo({0.4f, 0.4f * 720.0f / 720.0f});
  float expected = std::atan2(0.1f, 0.1f) * 57.29578f;
  EXPECT_NEAR(BowManager::Angle, expected, 1e-3);
  EXPECT_NEAR(BowManager::Angel.z, expected, 1e-3);
  EXPECT_NEAR(b.transform().eulerAngles().z, expected, 1e-2);
}

// The nock rests at local x -1 and goes back 3 units per unit of drag, down to -4 at most. A drag
// of 0.5 gives -1 - 1.5 = -2.5, and 0.9 gives -3.7.
TEST_F(BowTest, NockPullFollowsTheDragAndSaturates) {
  struct Case {
    float drag, nockX;
  };
  BowManager& b = readyBow(5);
  // Pressing close to the right edge leaves room for a horizontal drag of 0.9.
  press({0.95f, 0.5f});
  for (Case c : {Case{0, -1}, Case{0.5f, -2.5f}, Case{0.9f, -3.7f}}) {
    moveTo({0.95f - c.drag, 0.5f});
    EXPECT_NEAR(b.ArrowPoint->transform().localPosition().x, c.nockX, 1e-4) << c.drag;
  }
  // Beyond a drag of 1: vertical drags reach past it on the normalised scale.
  release({0.05f, 0.5f});
  frames(3);  // let the string snap settle
  press({0.5f, 1.0f});
  moveTo({0.5f, 0.0f});
  EXPECT_NEAR(b.distance, 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(b.ArrowPoint->transform().localPosition().x, -4);
  // From (0.5, 1) to (0, 0) the drag is about 1.118, which unclamped would put the nock near
  // -4.35.
  moveTo({0.0f, 0.0f});
  EXPECT_GT(b.distance, 1.0f);
  EXPECT_FLOAT_EQ(b.ArrowPoint->transform().localPosition().x, -4);
}

// With a hint size of 1 and x = 50 t, dot 0 is at 0.05, dot 1 at 0.55 and dot 2 at 1.05, so only
// the first two are red and the other 28 have alpha 0. They stay shown as sprites; only the colour
// hides them.
TEST_F(BowTest, DotsAreRedInsideTheHintSquareAndInvisibleOutside) {
  BowManager& b = readyBow(5);
  b.hintperimeter = 1;
  press({0.9f, 0.5f});
  moveTo({0.4f, 0.5f});  // speed 50 to the right: dx = 50 t
  ASSERT_EQ(b.trajectoryPoints.size(), 30u);
  for (size_t i = 0; i < b.trajectoryPoints.size(); ++i) {
    float t = 0.001f + 0.01f * float(i);
    const SpriteLook* look = spriteLookOf(*b.trajectoryPoints[i]);
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->shown);
    bool inside = 50 * t <= 1;
    EXPECT_EQ(look->color.a, inside ? 255 : 0) << i;
    EXPECT_EQ(look->color.r, inside ? 194 : 1) << i;
    EXPECT_NEAR(b.trajectoryPoints[i]->transform().position().x, 50 * t, 1e-3);
    EXPECT_FLOAT_EQ(b.trajectoryPoints[i]->transform().position().z, 2);
  }
  // The dots point along the curve, steeper as t grows.
  EXPECT_LT(b.trajectoryPoints[29]->transform().rotation().euler().z, 360);
  // The shot leaves level and bends down, so the small negative slope angle reads as just under
  // 360 here.
  EXPECT_GT(b.trajectoryPoints[29]->transform().rotation().euler().z, 270);
  release({0.4f, 0.5f});
  // The dots last only as long as the drag: the release drops their parent, clears the flag and
  // empties the list.
  EXPECT_FALSE(b.trajParent);
  EXPECT_FALSE(b.trajgenerated);
  EXPECT_TRUE(b.trajectoryPoints.empty());
}

TEST_F(BowTest, LastArrowMakesNoNextOneAndTwoLeftMakeOneAfterAFifthOfASecond) {
  {
    BowManager& b = readyBow(1);
    Ref<GameObject> first = b.arrow;
    dragAndRelease({0.6f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(GameManager::arrowCurrent(), 0);
    // Well past the 0.2 s after which a next arrow would come, so b.arrow still being the fired
    // one means none was made.
    seconds(0.5);
    EXPECT_EQ(b.arrow, first);
    // With no arrows the bow ignores gestures entirely.
    dragAndRelease({0.6f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(GameManager::arrowCurrent(), 0);
    EXPECT_FALSE(b.trajParent);
  }
  world().destroySceneObjects();
  frames();
  resetRopeStatics();
  {
    BowManager& b = readyBow(2);
    Ref<GameObject> first = b.arrow;
    dragAndRelease({0.6f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(GameManager::arrowCurrent(), 1);
    // The checks at 0.15 s and 0.25 s bracket the 0.2 s delay from both sides.
    seconds(0.15);
    EXPECT_EQ(b.arrow, first);
    seconds(0.1);
    ASSERT_TRUE(b.arrow);
    EXPECT_NE(b.arrow, first);
    EXPECT_EQ(b.arrow->transform().parent(), &b.ArrowSpawnPoint->transform());
    EXPECT_FALSE(b.arrow->getComponent<Arrow>()->isFiring);
  }
}

// Until the next arrow arrives b.arrow is still the one in flight, so a second release spends
// another arrow from the count but pushes the same body again. The count goes 5, 4, 3.
TEST_F(BowTest, SecondReleaseBeforeTheNextArrowRelaunchesTheFlyingOne) {
  BowManager& b = readyBow(5);
  Ref<GameObject> first = b.arrow;
  dragAndRelease({0.6f, 0.5f}, {0.5f, 0.5f});
  Vec2 afterFirst = first->getComponent<Rigidbody2D>()->velocity();
  dragAndRelease({0.6f, 0.5f}, {0.5f, 0.5f});  // 3 frames later, well within 0.2 s
  EXPECT_EQ(GameManager::arrowCurrent(), 3);
  frames();
  Vec2 afterSecond = first->getComponent<Rigidbody2D>()->velocity();
  // Two equal drags should about double the speed; a factor of 1.5 proves the second push while
  // leaving room for what flight does to the velocity.
  EXPECT_GT(afterSecond.length(), afterFirst.length() * 1.5f);  // a second launch force
  seconds(0.25);
  // Two new arrows, one per release; the later one is the current arrow.
  int waiting = 0;
  // The first arrow is left out by identity, so the count doesn't depend on its own isFiring flag.
  for (GameObject* o : world().allObjects())
    if (auto* a = o->getComponent<Arrow>(); a && !a->isFiring && o != first.get()) ++waiting;
  EXPECT_EQ(waiting, 2);
  ASSERT_TRUE(b.arrow);
  EXPECT_NE(b.arrow, first);
}

TEST_F(BowTest, OnlyPlayingWithArrowsReactsAndTheRewardPutsThreeBack) {
  GameManager& manager = round(1, 1);
  BowManager& b = bow();
  frames();
  // The same gesture is made twice, first paused and then playing, so the state alone decides
  // whether the arrow is spent.
  manager.state = GameManager::GameState::Pause;
  dragAndRelease({0.6f, 0.5f}, {0.5f, 0.5f});
  EXPECT_EQ(GameManager::arrowCurrent(), 1);
  manager.state = GameManager::GameState::Playing;
  dragAndRelease({0.6f, 0.5f}, {0.5f, 0.5f});
  EXPECT_EQ(GameManager::arrowCurrent(), 0);
  Ref<GameObject> spent = b.arrow;
  // The bow polls this static flag: one frame sets the count to 3, clears the flag so that it
  // can't pay twice, and puts a new arrow on without the 0.2 s wait.
  GAdScript::GiveReward = true;
  frames();
  EXPECT_EQ(GameManager::arrowCurrent(), 3);
  EXPECT_FALSE(GAdScript::GiveReward);
  EXPECT_NE(b.arrow, spent);
}

// A bucket's lower bound belongs to it, so 10 falls in "10-15" and not in "0 - 10". Angles of 0 or
// less match no bucket and return the text passed in, which is the previous bucket.
TEST_F(BowTest, LevelOneShotsAreBucketedForAnalytics) {
  struct Case {
    float angle;
    const char* bucket;
  };
  for (Case c : {Case{5, "0 - 10"}, Case{10, "10-15"}, Case{24.9f, "20-25"}, Case{30, "25-35"},
                 Case{89, "35-90"}, Case{120, "90-270"}, Case{0, "prev"}, Case{-30, "prev"}})
    EXPECT_EQ(BowManager::angleBucket(c.angle, "prev"), c.bucket) << c.angle;
  EXPECT_EQ(BowManager::forceBucket(99.9f), "<100");
  EXPECT_EQ(BowManager::forceBucket(360), "<400");
  EXPECT_EQ(BowManager::forceBucket(500), ">500");

  readyBow(5);
  dragAndRelease({0.6f, 0.4f}, {0.5f, 0.3f});  // 45 degrees, drag 0.14 -> force 254.6
  dragAndRelease({0.6f, 0.5f}, {0.7f, 0.5f});  // 180 degrees
  dragAndRelease({0.6f, 0.5f}, {0.5f, 0.6f});  // -45: keeps the previous angle bucket
  ASSERT_EQ(analytics->events.size(), 3u);
  EXPECT_EQ(analytics->events[0].name, "Level1Force&Angle");
  EXPECT_EQ(analytics->events[0].entries.at("Force&Angle"), "<300_35-90");
  // The drag of 0.1414 giving 254.6 implies an arrowForce of 1800, so this drag of 0.1 gives 180
  // and lands in "<200".
  EXPECT_EQ(analytics->events[1].entries.at("Force&Angle"), "<200_90-270");
  EXPECT_EQ(analytics->events[2].entries.at("Force&Angle"), "<300_90-270");
}

TEST_F(BowTest, APressThatStartsOnTheUiNeitherAimsNorFires) {
  BowManager& b = readyBow(5);
  Ref<GameObject> onBow = b.arrow;
  input->setUiPointerState(true, true);
  press({0.6f, 0.5f});
  moveTo({0.5f, 0.4f});
  EXPECT_FALSE(b.isDragging);
  EXPECT_FALSE(b.trajParent);
  release({0.5f, 0.4f});
  // Cleared only after the release, so the whole gesture counts as started on the UI; left set, it
  // would also block the shot below.
  input->setUiPointerState(false, false);
  EXPECT_EQ(GameManager::arrowCurrent(), 5);
  EXPECT_FALSE(onBow->getComponent<Arrow>()->isFiring);
  dragAndRelease({0.6f, 0.5f}, {0.5f, 0.5f});  // the next press on the world fires again
  EXPECT_EQ(GameManager::arrowCurrent(), 4);
}

TEST_F(BowTest, StringFollowsTheTipsAndTheNockAndReplacesAnEarlierBowsLines) {
  GameObject& old = world().createObject("Line1");
  GameObject& holder = world().createObject("BowHolder");
  GameObject& top = world().createObject("Top", &holder);
  top.transform().setPosition({0, 1});
  GameObject& nock = world().createObject("Nock", &holder);
  GameObject& bottom = world().createObject("Bottom", &holder);
  bottom.transform().setPosition({0, -1});
  GameObject& strung = world().createObject("BowString", &holder);
  // The object is inactive while the component is added, so BowString wakes up only after its
  // three points are assigned.
  strung.setActive(false);
  auto& s = strung.addComponent<BowString>();
  s.pos1 = &top;
  s.pos2 = &nock;
  s.pos3 = &bottom;
  strung.setActive(true);
  // The old line goes during activation itself; no frame has run yet.
  EXPECT_TRUE(old.isDestroyed());
  ASSERT_TRUE(s.line1 && s.line2);
  EXPECT_EQ(s.go1->transform().parent(), &holder.transform());
  EXPECT_FLOAT_EQ(s.line1->startWidth, 0.025f);
  nock.transform().setPosition({-0.5f, 0});
  frames();
  EXPECT_EQ(s.line1->getPosition(0), Vec3(0, 1, 0));
  EXPECT_EQ(s.line1->getPosition(1), Vec3(-0.5f, 0, 0));
  // The first line runs from the top tip to the nock and the second from the nock to the bottom
  // tip, so this end stays put when the nock moves.
  EXPECT_EQ(s.line2->getPosition(1), Vec3(0, -1, 0));
}

// The snap overshoots the rest position of -1 to -0.5 and then returns. The first step runs inside
// startCoroutine, and the way back must finish even while game time stands still.
TEST_F(BowTest, StringSnapsOnRealTime) {
  BowManager& b = readyBow(5);
  Time::setTimeScale(0);
  b.startCoroutine(b.bowStringEfx());
  EXPECT_FLOAT_EQ(b.ArrowPoint->transform().localPosition().x, -0.5f);
  frames(3);
  EXPECT_FLOAT_EQ(b.ArrowPoint->transform().localPosition().x, -1);
  // The time scale is global, so it is restored for later tests. The checks above are EXPECTs,
  // which let a failing run still get here.
  Time::setTimeScale(1);
}

}  // namespace
}  // namespace vt::rope::test
