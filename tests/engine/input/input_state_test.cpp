// Pointer, touch and key state over scripted frames.
#include <gtest/gtest.h>

#include "engine/input/input_state.h"

namespace vt {
namespace {

using K = InputEvent::Kind;

// Feeds scripted pointer, touch and key events to an InputState one frame at a time and checks
// what a game would read in each frame. A test queues events with the helpers, calls frame to pass
// them on with a fixed step of 1/60 second, then reads the state. The queue lives on between
// frames because an event that would hide an earlier one stays in it for a later frame. Presses
// and releases therefore show as edges lasting one frame, and their order is kept.
struct Script {
  InputState state;
  std::deque<InputEvent> queue;
  float dt = 1.0f / 60;
  void pointer(K kind, float x, float y, int button = 0) {
    queue.push_back({kind, button, 0, {x, y}, KeyCode::None});
  }
  void touch(K kind, int id, float x, float y) {
    queue.push_back({kind, 0, id, {x, y}, KeyCode::None});
  }
  void key(K kind, KeyCode k) { queue.push_back({kind, 0, 0, {}, k}); }
  void frame() { state.beginFrame(queue, dt); }
};

TEST(InputState, TouchPhasesAndDeltasOverAScriptedDrag) {
  Script s;
  struct Step {
    K kind;
    Vec2 at;
    TouchPhase phase;
    Vec2 delta;
    float deltaTime;
  };
  // Deltas are measured from the position before, so the fourth step moves (150 - 130, 170 - 190)
  // = (20, -20). Its time is 2/60 because the third step changed nothing and the last real move
  // was two frames back.
  const Step steps[] = {
      {K::TouchDown, {100, 200}, TouchPhase::Began, {0, 0}, 0},
      {K::TouchMove, {130, 190}, TouchPhase::Moved, {30, -10}, 1.0f / 60},
      {K::TouchMove, {130, 190}, TouchPhase::Stationary, {0, 0}, 1.0f / 60},
      {K::TouchMove,
       {150, 170},
       TouchPhase::Moved,
       {20, -20},
       2.0f / 60},  // time since the last change
      {K::TouchUp, {160, 170}, TouchPhase::Ended, {10, 0}, 1.0f / 60},
  };
  for (const Step& step : steps) {
    s.touch(step.kind, 7, step.at.x, step.at.y);
    s.frame();
    // Stops the test if the touch is missing, since the lines below read entry 0.
    ASSERT_EQ(s.state.touchCount(), 1);
    const Touch& t = s.state.touch(0);
    EXPECT_EQ(t.fingerId, 7);
    EXPECT_EQ(t.phase, step.phase);
    EXPECT_EQ(t.position, step.at);
    EXPECT_EQ(t.deltaPosition, step.delta);
    EXPECT_NEAR(t.deltaTime, step.deltaTime, 1e-6);
  }
  // An ended touch stays listed for the one frame that reports it, then drops out.
  s.frame();
  EXPECT_EQ(s.state.touchCount(), 0);
}

TEST(InputState, PointerDownMoveUpGivesOneFrameEdges) {
  Script s;
  s.pointer(K::PointerDown, 10, 20);
  s.frame();
  EXPECT_TRUE(s.state.mouseButtonDown(0));
  EXPECT_TRUE(s.state.mouseButton(0));
  EXPECT_EQ(s.state.mousePosition(), (Vec2{10, 20}));
  s.pointer(K::PointerMove, 40, 50);
  s.frame();
  EXPECT_FALSE(s.state.mouseButtonDown(0));
  EXPECT_TRUE(s.state.mouseButton(0));
  EXPECT_EQ(s.state.mousePosition(), (Vec2{40, 50}));
  s.pointer(K::PointerUp, 45, 55);
  s.frame();
  EXPECT_TRUE(s.state.mouseButtonUp(0));
  EXPECT_FALSE(s.state.mouseButton(0));
  // No event is needed to clear an edge; the next frame does it.
  s.frame();
  EXPECT_FALSE(s.state.mouseButtonUp(0));
}

TEST(InputState, APressAndReleaseInOneFrameAreSeenInTwo) {
  Script s;
  s.pointer(K::PointerDown, 5, 5);
  s.pointer(K::PointerUp, 5, 5);
  s.key(K::KeyDown, KeyCode::Space);
  // Only the press is taken. The release would undo it before the game could see it, so it waits,
  // along with all that was queued after it.
  s.frame();
  EXPECT_TRUE(s.state.mouseButtonDown(0));
  EXPECT_FALSE(s.state.keyDown(KeyCode::Space));  // waits behind the release, in order
  s.frame();
  EXPECT_TRUE(s.state.mouseButtonUp(0));
  EXPECT_TRUE(s.state.keyDown(KeyCode::Space));
  // A touch follows the same rule: a tap within one frame still shows Began and Ended in separate
  // frames.
  s.touch(K::TouchDown, 1, 0, 0);
  s.touch(K::TouchUp, 1, 0, 0);
  s.frame();
  ASSERT_EQ(s.state.touchCount(), 1);
  EXPECT_EQ(s.state.touch(0).phase, TouchPhase::Began);
  s.frame();
  EXPECT_EQ(s.state.touch(0).phase, TouchPhase::Ended);
}

TEST(InputState, BackKeyIsDownForExactlyOneFrame) {
  Script s;
  s.key(K::KeyDown, KeyCode::Escape);
  s.key(K::KeyUp, KeyCode::Escape);
  s.frame();
  EXPECT_TRUE(s.state.keyDown(KeyCode::Escape));
  // The release is already queued, yet the key counts as held for this whole frame.
  EXPECT_TRUE(s.state.key(KeyCode::Escape));
  EXPECT_TRUE(s.state.anyKeyDown());
  s.frame();
  EXPECT_FALSE(s.state.keyDown(KeyCode::Escape));
  EXPECT_TRUE(s.state.keyUp(KeyCode::Escape));
  s.frame();
  EXPECT_FALSE(s.state.keyUp(KeyCode::Escape));
  EXPECT_FALSE(s.state.anyKey());
}

TEST(InputState, AnyKeyCountsKeysAndButtons) {
  Script s;
  s.frame();
  EXPECT_FALSE(s.state.anyKey());
  // Button 1 and not the primary one, to show that other mouse buttons count as well.
  s.pointer(K::PointerDown, 0, 0, 1);
  s.frame();
  EXPECT_TRUE(s.state.anyKey());
  EXPECT_TRUE(s.state.anyKeyDown());
  s.frame();
  EXPECT_TRUE(s.state.anyKey());
  EXPECT_FALSE(s.state.anyKeyDown());
  s.pointer(K::PointerUp, 0, 0, 1);
  s.key(K::KeyDown, KeyCode::Other);
  // Two frames leave room for the key press to wait behind the release. By then the button is up,
  // so the key alone keeps anyKey true.
  s.frame();
  s.frame();
  EXPECT_TRUE(s.state.anyKey());
  EXPECT_FALSE(s.state.mouseButton(1));
}

TEST(InputState, TheFirstTouchIsThePrimaryPointer) {
  Script s;
  s.touch(K::TouchDown, 3, 100, 100);
  s.frame();
  EXPECT_TRUE(s.state.mouseButtonDown(0));
  EXPECT_EQ(s.state.mousePosition(), (Vec2{100, 100}));
  s.touch(K::TouchDown, 4, 300, 300);  // a second finger does not move the pointer
  s.touch(K::TouchMove, 3, 110, 120);
  s.frame();
  EXPECT_EQ(s.state.touchCount(), 2);
  EXPECT_EQ(s.state.mousePosition(), (Vec2{110, 120}));
  EXPECT_EQ(s.state.touch(1).phase, TouchPhase::Began);
  // Lifting the first finger releases the primary button, while the second one stays down as a
  // plain touch.
  s.touch(K::TouchUp, 3, 110, 120);
  s.frame();
  EXPECT_TRUE(s.state.mouseButtonUp(0));
  EXPECT_EQ(s.state.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(s.state.touch(1).phase, TouchPhase::Stationary);
  s.frame();
  EXPECT_EQ(s.state.touchCount(), 1);
  // Touches are read by position in the list and not by finger, so finger 4 moves from entry 1 to
  // entry 0.
  EXPECT_EQ(s.state.touch(0).fingerId, 4);
  // The finger that remains does not take over as the primary pointer.
  EXPECT_FALSE(s.state.mouseButton(0));
}

TEST(InputState, CancelAllReleasesEverythingNextFrame) {
  Script s;
  s.touch(K::TouchDown, 1, 10, 10);
  s.pointer(K::PointerDown, 0, 0, 2);
  s.key(K::KeyDown, KeyCode::A);
  s.frame();
  // The releases take effect through the queue in the next frame, so the game sees them as
  // ordinary edges.
  s.state.cancelAll(s.queue);
  s.frame();
  EXPECT_EQ(s.state.touch(0).phase, TouchPhase::Canceled);
  // No pointer event pressed button 0. The touch held it as the primary pointer, so cancelling the
  // touch lets it go.
  EXPECT_TRUE(s.state.mouseButtonUp(0));
  EXPECT_TRUE(s.state.mouseButtonUp(2));
  EXPECT_TRUE(s.state.keyUp(KeyCode::A));
  s.frame();
  EXPECT_EQ(s.state.touchCount(), 0);
  EXPECT_FALSE(s.state.anyKey());
}

TEST(InputState, StrayEventsAreHarmless) {
  Script s;
  s.touch(K::TouchMove, 9, 1, 1);
  s.touch(K::TouchUp, 9, 1, 1);
  s.pointer(K::PointerUp, 1, 1);
  // A button number outside the known range is dropped, and asking for one below reads as not
  // pressed.
  s.pointer(K::PointerDown, 1, 1, 17);
  s.key(K::KeyUp, KeyCode::B);
  s.frame();
  // Events that match nothing are still used up; left in the queue they would hold back the ones
  // behind them.
  EXPECT_TRUE(s.queue.empty());
  EXPECT_EQ(s.state.touchCount(), 0);
  EXPECT_FALSE(s.state.anyKey());
  EXPECT_FALSE(s.state.mouseButton(17));
  EXPECT_FALSE(s.state.mouseButton(-1));
}

}  // namespace
}  // namespace vt
