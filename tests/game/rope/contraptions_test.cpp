// Moving contraptions: marker movers, clouds, timetables, windmills, wheels, the swing and
// the follower.

#include <gmock/gmock.h>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "src/core/global_value.h"
#include "src/rope/level_objects/contraptions.h"
#include "src/rope/level_objects/marker_movers.h"
#include "tests/game/rope/level_objects_fixture.h"

namespace vt::rope::test {
namespace {

// Builds movers under a holder placed away from the origin, so a mover that mixed up world and
// local positions would miss its markers by (5, 5).
class ContraptionTest : public LevelObjectsTest {
 protected:
  // A holder with the moving object at `start` and markers at the given local positions.
  struct Rig {
    GameObject* holder;
    GameObject* moving;
    GameObject* b;
    GameObject* c;
  };
  // Marker C is created even when a test gives no position for it; it then lies unused at the
  // holder's origin.
  Rig rig(Vec3 start, Vec3 b, Vec3 c = {}) {
    GameObject& holder = world().createObject("Holder");
    holder.transform().setPosition({5, 5, 0});  // local positions are what count
    return {&holder, &marker("Moving", start, &holder), &marker("B", b, &holder),
            &marker("C", c, &holder)};
  }
  // Works for any mover with childTransf, transfB and speed. The fields are filled right after the
  // component is added, before a frame runs.
  template <class T>
  T& mover(const Rig& r, float speed) {
    auto& m = r.holder->addComponent<T>();
    m.childTransf = r.moving;
    m.transfB = r.b;
    m.speed = speed;
    return m;
  }
  static Vec3 local(const GameObject* o) { return o->transform().localPosition(); }
};

// There and back, 2.5 s means 1.9 out and 0.6 back, so x is 1.3; the next turn comes at 3.7 s at x
// 0.1, which gives 0.9 at 4.5 s. Movers that jump to their start are at 0.6 after 2.5 s, and the
// one that jumps to x -1 is at -0.4.
TEST_F(ContraptionTest, MarkerMoversFollowTheirPaths) {
  // From (0,0) towards B (2,0) at 1 unit/s: arrival counts within 0.1, so at 1.9 s.
  struct Case {
    const char* kind;
    float seconds;
    float x;
  };
  const Case cases[] = {
      {"MoveLeftandRight", 1.0f, 1.0f}, {"MoveLeftandRight", 2.5f, 1.3f},
      {"MoveLeftandRight", 4.5f, 0.9f},  // turned again at 0.1 from the start
      {"MoveUpandDown", 2.5f, 1.3f},    {"cBigMove", 2.5f, 0.6f},
      {"cSmall1Move", 2.5f, 0.6f},      {"moveClouds", 2.5f, 0.6f},
      {"cSmallMove", 2.5f, -0.4f},  // jumps to the start of its next loop object, x -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " after " + std::to_string(c.seconds) + " s");
    Rig r = rig({0, 0, 0}, {2, 0, 0}, {-1, 0, 0});
    std::string kind = c.kind;
    // The type is a template argument and can't be stored in the table, so the name picks it here.
    // A new row with an unlisted name would add no mover and compare an object that never moved.
    if (kind == "MoveLeftandRight") mover<MoveLeftandRight>(r, 1);
    if (kind == "MoveUpandDown") mover<MoveUpandDown>(r, 1);
    if (kind == "cBigMove") mover<cBigMove>(r, 1);
    if (kind == "cSmall1Move") mover<cSmall1Move>(r, 1);
    if (kind == "moveClouds") mover<moveClouds>(r, 1);
    if (kind == "cSmallMove") mover<cSmallMove>(r, 1).nextLoopObj = r.c;
    seconds(c.seconds);
    EXPECT_NEAR(local(r.moving).x, c.x, 0.07f);  // each arrival may take one frame more
    world().destroySceneObjects();
    frames();
  }
}

TEST_F(ContraptionTest, AMoverWithoutSpeedNeverArrives) {
  Rig r = rig({0, 0, 0}, {2, 0, 0});
  auto& m = mover<MoveLeftandRight>(r, 0);
  seconds(5);
  EXPECT_EQ(local(r.moving), Vec3(0, 0, 0));
  // The target is still B, so the mover hasn't turned round either.
  EXPECT_EQ(m.nextPosition, Vec3(2, 0, 0));
}

// The plank goes from A to B once and then only between B (2, 0) and C (2, 2). A return to A would
// show as x falling towards 0.
TEST_F(ContraptionTest, PlanksNeverReturnToTheirStart) {
  Rig r = rig({0, 0, 0}, {2, 0, 0}, {2, 2, 0});
  auto& m = r.holder->addComponent<MovePlanks11>();
  m.positionA = r.moving;
  m.positionB = r.b;
  m.positionC = r.c;
  m.speed = 2;
  seconds(1.2);  // first leg done
  // These start outside the possible range, so the first frame replaces them.
  float leftmost = 10, lowest = 10, highest = -10;
  for (int i = 0; i < 600; ++i) {
    frames();
    leftmost = std::min(leftmost, local(r.moving).x);
    lowest = std::min(lowest, local(r.moving).y);
    highest = std::max(highest, local(r.moving).y);
  }
  // The limits of 1.85 and 0.15 leave room for a plank that turns slightly short of a marker.
  EXPECT_GT(leftmost, 1.85f);  // shuttles between B and C only
  EXPECT_LT(lowest, 0.15f);
  EXPECT_GT(highest, 1.85f);
}

TEST_F(ContraptionTest, TwoCloudsGoToOneMarkerAndEachJumpsBackToItsOwnStart) {
  Rig r = rig({0, 0, 0}, {2, 0, 0});
  GameObject& small = marker("Small", {1, 0, 0}, r.holder);
  auto& m = r.holder->addComponent<moveClouds1>();
  m.childTransf = r.moving;
  m.cloudSmall = &small;
  m.transfB = r.b;
  m.speed = 1;
  seconds(1.0);
  // The small cloud starts at x 1 and needs 0.9 s to get within 0.1 of B, while the large one
  // needs 1.9 s. A shared start would send the small one back to 0 instead.
  EXPECT_NEAR(local(&small).x, 1.1f, 0.04f);  // arrived at 0.9 s and went back to x 1
  EXPECT_NEAR(local(r.moving).x, 1.0f, 0.04f);
  seconds(1.0);
  EXPECT_NEAR(local(r.moving).x, 0.1f, 0.04f);
}

// The speed is a distance per frame, not per second: ten frames move the cloud by exactly ten
// times its value.
TEST_F(ContraptionTest, CloudDriftsAFixedStepPerFrameAndWrapsWhenUnseen) {
  GameObject& cam = world().createObject("Main Camera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<Camera>().orthographicSize = 5.625f;
  GameObject& cloud = world().createObject("Cloud");
  cloud.transform().setPosition({-9, 3, 1});
  // The text gives the cloud something to draw, so that it can be in or out of the camera's view.
  auto& look = cloud.addComponent<TextMesh>();
  look.text = "~";
  look.characterSize = 0.1f;
  auto& c = cloud.addComponent<Cloud>();
  frames();
  EXPECT_GE(c.speed, -0.003f);
  EXPECT_LE(c.speed, -0.001f);
  float x = cloud.transform().position().x;
  frames(10);
  EXPECT_NEAR(cloud.transform().position().x, x + 10 * c.speed, 1e-4);
  c.speed = -0.5f;  // hurry it out of view
  // Stops in the very frame of the jump, before another step of -0.5 spoils the exact check for x
  // 7. The limit of ten frames keeps a cloud that never wraps from hanging the test.
  for (int i = 0; i < 10 && cloud.transform().position().x < 0; ++i) frames();
  EXPECT_FLOAT_EQ(cloud.transform().position().x, 7);
  EXPECT_FLOAT_EQ(cloud.transform().position().y, 3);
  EXPECT_FLOAT_EQ(cloud.transform().position().z, 1);
}

// At speed 1 the distance tells the departure time: x 17 at 19 s means bottle1 left at about 2 s,
// x 1 means bottle3 left at about 18 s, and bottle4 follows at about 24 s.
TEST_F(ContraptionTest, BottlesLeaveOnTheirTimetableAndADestroyedOneIsLeftOut) {
  GameObject& holder = world().createObject("Holder");
  GameObject* bottles[4];
  for (int i = 0; i < 4; ++i)
    bottles[i] = &marker("bottle" + std::to_string(i + 1), {0, float(i), 0}, &holder);
  auto& send = holder.addComponent<moveToRight>();
  send.bottle1 = bottles[0];
  send.bottle2 = bottles[1];
  send.bottle3 = bottles[2];
  send.bottle4 = bottles[3];
  send.targetPosObj = &marker("Target", {100, 0, 0}, &holder);
  send.speed = 1;
  // Destroyed before the first frame, so the timetable meets a dead reference in its second slot
  // and must still send the others on time.
  destroy(bottles[1]);
  frames();
  seconds(1.9);
  EXPECT_EQ(local(bottles[0]).x, 0);
  seconds(17);  // 19 s: bottle1 and bottle3 under way, bottle4 still waiting
  EXPECT_NEAR(local(bottles[0]).x, 17, 0.1f);
  EXPECT_NEAR(local(bottles[2]).x, 1, 0.1f);
  EXPECT_EQ(local(bottles[3]).x, 0);
  seconds(6);
  EXPECT_NEAR(local(bottles[3]).x, 1, 0.1f);
}

TEST_F(ContraptionTest, BoxesFallOnTheirTimetable) {
  GameObject& holder = world().createObject("Holder");
  auto& fall = holder.addComponent<boxFall>();
  // Pointers to the seven separate fields let one loop fill them in timetable order.
  Ref<GameObject>* slots[] = {&fall.box1, &fall.box2, &fall.box3, &fall.box4,
                              &fall.box5, &fall.box6, &fall.box7};
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < 7; ++i) {
    GameObject& box = freeBody("box" + std::to_string(i + 1), {float(i) * 2 - 6, 0});
    *slots[i] = &box;
    bodies.push_back(box.getComponent<Rigidbody2D>());
  }
  frames();
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE("box" + std::to_string(i + 1));
    float due = boxFall::kDelays[i];
    // Waits until 0.1 s before the box is due, measured on the absolute game clock, and the next
    // wait ends 0.1 s after it. This needs delays that rise by at least 0.2 s from box to box, or
    // the wait would be negative.
    seconds(due - 0.1f - Time::time());
    EXPECT_EQ(bodies[i]->gravityScale(), 0);
    seconds(0.2);
    EXPECT_EQ(bodies[i]->gravityScale(), 1);
  }
  EXPECT_FLOAT_EQ(boxFall::kDelays[6], 28);
}

// The direction flag only flips the sign of the speed, so a negative speed with DirectRight set
// turns the mill the other way: -30 degrees after one second.
TEST_F(ContraptionTest, WindMillTurnsBySpeedAndDirection) {
  struct Case {
    bool right;
    float speed;
    float turn;
  };
  for (Case c : {Case{true, 40, 40}, Case{false, 40, -40}, Case{true, -30, -30}}) {
    SCOPED_TRACE(std::to_string(c.right) + " " + std::to_string(c.speed));
    GameObject& mill = world().createObject("Mill");
    auto& w = mill.addComponent<WindMill>();
    w.DirectRight = c.right;
    w.speed = c.speed;
    seconds(1);
    EXPECT_NEAR(turnOf(mill), c.turn, 0.5f);
    destroy(&mill);
    frames();
  }
}

TEST_F(ContraptionTest, WheelTurnsBackAtTheLevelsLimits) {
  struct Case {
    int level;
    const char* name;
    float x;
    bool reverseBefore;
    bool reverseAfter;
  };
  // Past one limit the wheel is set to reverse, past the other it is set back, and in between it
  // keeps its state, which is why level 28 at x 2.0 appears with both values. At level 37 the
  // object's name matters too: the same x of -2.6 switches L37wheel1 to reverse and the other
  // wheel out of it.
  const Case cases[] = {
      {28, "Wheel", 2.0f, false, false}, {28, "Wheel", 2.0f, true, true},
      {28, "Wheel", 4.2f, false, true},  {28, "Wheel", -0.1f, true, false},
      {11, "Wheel", 1.3f, false, true},  {11, "Wheel", -2.9f, true, false},
      {11, "Wheel", 0.0f, true, true},   {37, "L37wheel1", -2.6f, false, true},
      {37, "Wheel", -2.6f, true, false}, {5, "Wheel", 3.5f, false, true},
      {5, "Wheel", -0.9f, true, false},  {5, "Wheel", 3.3f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(c.level) + ", x " +
                 std::to_string(c.x));
    // The level is static, so it is set before the wheel is created and again for each case.
    GlobalValue::Gibbets_CurrentLevel = c.level;
    GameObject& driven = world().createObject("Driven");
    driven.transform().setPosition({c.x, 0, 0});
    GameObject& wheel = world().createObject(c.name);
    auto& w = wheel.addComponent<RotateWheel>();
    w.ObjectPosition = &driven;
    w.reverse = c.reverseBefore;
    frames();
    EXPECT_EQ(w.reverse, c.reverseAfter);
    destroy(&wheel);
    destroy(&driven);
    frames();
  }
}

TEST_F(ContraptionTest, WheelTurnsAtHalfATurnASecondAndTheSecondWheelOfLevel37StartsReversed) {
  GlobalValue::Gibbets_CurrentLevel = 37;
  GameObject& driven = world().createObject("Driven");
  driven.transform().setPosition({-4, 0, 0});  // inside that wheel's limits
  GameObject& first = world().createObject("L37wheel1");
  GameObject& second = world().createObject("L37wheel2");
  for (GameObject* o : {&first, &second}) o->addComponent<RotateWheel>().ObjectPosition = &driven;
  seconds(0.5);
  // Half a second at 180 degrees per second gives 90. Forward is a negative turn, and the second
  // wheel goes the other way although the test never sets its reverse flag.
  EXPECT_NEAR(turnOf(first), -90, 1);
  EXPECT_NEAR(turnOf(second), 90, 1);
}

// A push needs three things: the seat is within range, it is swinging away from the centre, and it
// is slower than the threshold. At 10 degrees the quaternion's z is sin(5°), about 0.087, so a
// spin of 20 becomes 60; at 30 degrees it is about 0.259, outside 0.2, and the spin stays 20.
TEST_F(ContraptionTest, SwingIsPushedBackToItsThresholdNearTheBottomOnly) {
  struct Case {
    float turn;  // degrees
    float spin;  // degrees per second
    float after;
  };
  // Ranges ±0.2 of the quaternion's z (about ±23°), threshold 60°/s.
  const Case cases[] = {{10, 20, 60},    {-10, -20, -60}, {10, -20, -20}, {30, 20, 20},
                        {-30, -20, -20}, {10, 80, 80},    {-10, 20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE("turn " + std::to_string(c.turn) + ", spin " + std::to_string(c.spin));
    GameObject& seat = freeBody("Seat", {0, 0});
    seat.transform().setEulerAngles({0, 0, c.turn});
    auto* body = seat.getComponent<Rigidbody2D>();
    // Without this, drag would slow the spin between setting it and checking it.
    body->setAngularDrag(0);
    auto& swing = seat.addComponent<swingscript>();
    swing.leftPushRange = -0.2f;
    swing.rightPushRange = 0.2f;
    swing.velocityThreshold = 60;
    frames();
    EXPECT_NEAR(body->angularVelocity(), 60, 0.5f);  // the start push
    body->setAngularVelocity(c.spin);
    // The start push has already turned the seat a little, so the angle is set again along with
    // the spin.
    seat.transform().setEulerAngles({0, 0, c.turn});
    frames();
    EXPECT_NEAR(body->angularVelocity(), c.after, 0.5f);
    destroy(&seat);
    frames();
  }
}

// Three frames cover 0.9 at speed 10, so a step is 0.03 times the speed, whatever the frame time.
// The 10 units take 34 steps, and the last one must stop on the target instead of passing it.
TEST_F(ContraptionTest, FollowerStepsAFixedShareOfItsSpeedPerFrame) {
  GameObject& target = world().createObject("Target");
  target.transform().setPosition({10, 0, 0});
  GameObject& follower = world().createObject("Follower");
  auto& f = follower.addComponent<FOLLOW>();
  f.targ = &target;
  f.speed = 10;
  frames(3);
  EXPECT_NEAR(follower.transform().position().x, 0.9f, 1e-4);
  frames(100);
  EXPECT_NEAR(follower.transform().position().x, 10, 1e-4);  // and stays on it
}

}  // namespace
}  // namespace vt::rope::test
