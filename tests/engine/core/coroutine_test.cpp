// Coroutine waits against the game and real clocks, nesting, stopping and ownership.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/time.h"
#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;

// Picks the one wait that waitThenNote performs, so a single parameterised test can cover every
// kind.
enum class WaitKind { GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

// Notes the frame it resumed in.
Co waitThenNote(WaitKind kind, float seconds, const int* flag) {
  // Only the two clock waits read seconds, and only Until reads flag. Each branch suspends once,
  // and the note after the switch records the frame that ended the wait.
  switch (kind) {
    case WaitKind::GameSeconds:
      co_await WaitForSeconds{seconds};
      break;
    case WaitKind::RealSeconds:
      co_await WaitForSecondsRealtime{seconds};
      break;
    case WaitKind::NextFrame:
      co_await NextFrame{};
      break;
    case WaitKind::EndOfFrame:
      co_await EndOfFrame{};
      break;
    case WaitKind::Until:
      // The lambda keeps the pointer, not the value, so a later change of the flag is seen. The
      // int must outlive the coroutine.
      co_await WaitUntil{[flag] { return *flag != 0; }};
      break;
  }
  note("resumed in frame " + std::to_string(Time::frameCount()));
}

struct WaitCase {
  const char* name;
  WaitKind kind;
  float seconds;
  float timeScale;
  bool startInUpdate;  // else before the first frame
  // An empty string means the coroutine must not resume within the eight frames.
  const char* expected;
  // GoogleTest calls this to print a failing parameter by its name instead of as raw bytes.
  friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class WaitTest : public CoreTest, public ::testing::WithParamInterface<WaitCase> {};

// Frames of 0.25 s real time, eight of them; the flag for WaitUntil turns on in frame 3.
TEST_P(WaitTest, ResumesInTheExpectedFrame) {
  const WaitCase& c = GetParam();
  // Static, because a coroutine that never resumes still holds this address after the test body
  // returns, until the fixture destroys the engine. It also survives from case to case, hence the
  // reset below.
  static int flag;
  flag = 0;
  Time::setTimeScale(c.timeScale);
  Recorder& owner = recorded("Owner");
  auto start = [&c](Recorder& self) {
    self.startCoroutine(waitThenNote(c.kind, c.seconds, &flag));
  };
  if (c.startInUpdate) {
    owner.onUpdate = [start](Recorder& self) {
      // Clearing the callback makes it fire once; otherwise each Update would start another
      // coroutine. Recorder::call runs a copy, so the captured start remains usable on the next
      // line.
      self.onUpdate = nullptr;
      start(self);
    };
  } else {
    start(owner);
  }
  Lines resumed;
  for (int frame = 1; frame <= 8; ++frame) {
    // Set before the third tick, so the predicate first holds in frame 3.
    if (frame == 3) flag = 1;
    tick(1, 0.25);
    for (const std::string& line : takeJournal())
      if (line.starts_with("resumed")) resumed.push_back(line);
  }
  // Comparing the whole list also catches a coroutine that resumes twice.
  EXPECT_EQ(resumed, c.expected[0] ? Lines{c.expected} : Lines{});
}

// With 0.25 s frames, 0.5 s of game time takes two frames at scale 1. At scale 0.5 each frame adds
// 0.125 s, so it takes four, and at scale 0 it never elapses. The real-time wait ignores the scale
// and still ends in frame 2. Cases started in Update begin inside frame 1, which separates waits
// that end in that frame from those that need the next.
INSTANTIATE_TEST_SUITE_P(
    Clocks, WaitTest,
    ::testing::Values(
        WaitCase{"GameSeconds", WaitKind::GameSeconds, 0.5f, 1, false, "resumed in frame 2"},
        WaitCase{"GameSecondsAtHalfSpeed", WaitKind::GameSeconds, 0.5f, 0.5f, false,
                 "resumed in frame 4"},
        WaitCase{"GameSecondsNeverWithTheClockStopped", WaitKind::GameSeconds, 0.5f, 0, false, ""},
        WaitCase{"RealSecondsWithTheClockStopped", WaitKind::RealSeconds, 0.5f, 0, false,
                 "resumed in frame 2"},
        WaitCase{"ZeroSecondsStillWaitsAFrame", WaitKind::GameSeconds, 0, 1, true,
                 "resumed in frame 2"},
        WaitCase{"NextFrameFromBeforeTheFirstFrame", WaitKind::NextFrame, 0, 1, false,
                 "resumed in frame 1"},
        WaitCase{"NextFrameFromUpdateIsNotThisFrame", WaitKind::NextFrame, 0, 1, true,
                 "resumed in frame 2"},
        WaitCase{"NextFrameWithTheClockStopped", WaitKind::NextFrame, 0, 0, true,
                 "resumed in frame 2"},
        WaitCase{"EndOfFrameIsThisFrame", WaitKind::EndOfFrame, 0, 1, true, "resumed in frame 1"},
        WaitCase{"UntilThePredicateHolds", WaitKind::Until, 0, 1, false, "resumed in frame 3"}),
    [](const auto& param) { return std::string(param.param.name); });

using CoroutineTest = CoreTest;

// The name is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary could dangle after the wait.
Co inner(std::string name) {
  note("inner start " + name);
  co_await NextFrame{};
  note("inner end " + name);
}

// The co_return is what makes this a coroutine, even though it never suspends.
Co instant() {
  note("instant");
  co_return;
}

Co outer() {
  note("outer start");
  co_await instant();  // finishes without waiting: the parent goes on in the same frame
  co_await inner("a");
  note("between");
  co_await inner("b");
  co_await WaitForSeconds{0.03f};
  note("outer end");
}

TEST_F(CoroutineTest, NestedCoroutinesRunToTheirEndInsideTheParent) {
  Recorder& owner = recorded("Owner");
  owner.setEnabled(false);  // keeps hook lines out of the journal; coroutines still run
  takeJournal();
  // Starting runs the body at once up to its first real wait, so three lines appear before any
  // tick. The wait inside inner() suspends outer() with it.
  CoroutineHandle h = owner.startCoroutine(outer());
  EXPECT_EQ(takeJournal(), (Lines{"outer start", "instant", "inner start a"}));
  tick();
  EXPECT_EQ(takeJournal(), (Lines{"inner end a", "between", "inner start b"}));
  tick();
  // The same tick also moves outer() on to its 0.03 s wait, which writes nothing, so the handle
  // must still be running.
  EXPECT_EQ(takeJournal(), (Lines{"inner end b"}));
  EXPECT_TRUE(world().coroutines().isRunning(h));
  tick();  // 0.02 of the 0.03 s
  EXPECT_TRUE(journal().empty());
  // The second step brings the waited time to 0.04 s, past the 0.03 s asked for.
  tick();
  EXPECT_EQ(takeJournal(), (Lines{"outer end"}));
  EXPECT_FALSE(world().coroutines().isRunning(h));
  EXPECT_EQ(world().coroutines().count(), 0u);
}

// Never finishes by itself, so it shows whether something outside stopped it. It waits before the
// first note, so starting it writes nothing.
Co ticker(std::string name) {
  for (;;) {
    co_await NextFrame{};
    note(name);
  }
}

TEST_F(CoroutineTest, StopOneOrAll) {
  Recorder& owner = recorded("Owner");
  Recorder& other = recorded("Other");
  owner.setEnabled(false);
  other.setEnabled(false);
  CoroutineHandle a = owner.startCoroutine(ticker("a"));
  owner.startCoroutine(ticker("b"));
  owner.startCoroutine(outer());  // stopped while inside a nested coroutine
  other.startCoroutine(ticker("other"));
  takeJournal();
  tick();
  // Coroutines resume in the order they were started, and each runs on to its next wait before the
  // following one gets its turn.
  EXPECT_EQ(takeJournal(), (Lines{"a", "b", "inner end a", "between", "inner start b", "other"}));

  owner.stopCoroutine(a);
  owner.stopCoroutine(a);  // a stale handle is harmless
  tick();
  EXPECT_EQ(takeJournal(), (Lines{"b", "inner end b", "other"}));

  owner.stopAllCoroutines();
  tick(3);
  // Stopping all is limited to the component it is called on: outer() was in its 0.03 s wait and
  // never writes "outer end", while the other Recorder's ticker goes on.
  EXPECT_EQ(takeJournal(), (Lines{"other", "other", "other"}));
  EXPECT_EQ(world().coroutines().count(), 1u);
}

Co throwsAfterAFrame() {
  co_await NextFrame{};
  note("before throw");
  throw std::runtime_error("broken routine");
}

TEST_F(CoroutineTest, AnExceptionStopsOnlyThatCoroutine) {
  Recorder& owner = recorded("Owner");
  owner.setEnabled(false);
  owner.startCoroutine(throwsAfterAFrame());
  owner.startCoroutine(ticker("still here"));
  takeJournal();
  tick(2);
  // The second coroutine resumes in the very frame in which the first one throws, and again in the
  // next.
  EXPECT_EQ(takeJournal(), (Lines{"before throw", "still here", "still here"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken routine"), std::string::npos);
  EXPECT_EQ(world().coroutines().count(), 1u);
}

Co killOwnObject(Recorder* self) {
  co_await NextFrame{};
  destroy(&self->gameObject());
  note("after destroy");
  co_await NextFrame{};
  note("never");
}

TEST_F(CoroutineTest, CoroutineThatDestroysItsOwnObjectEndsAtItsNextWait) {
  Recorder& owner = recorded("Owner");
  ObjectRef handle = owner.gameObject();
  owner.startCoroutine(killOwnObject(&owner));
  takeJournal();
  tick();
  Lines lines = takeJournal();
  // The owner stays enabled here, so its hook lines share the journal and the note is searched for
  // rather than compared by position.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "after destroy"), lines.end());
  // The coroutine passes its destroy call and runs to its next wait; the object's hooks come only
  // at the end of that frame.
  EXPECT_EQ(lines.back(), "OnDestroy Owner");
  EXPECT_FALSE(handle);
  tick(2);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(world().coroutines().count(), 0u);
}

TEST_F(CoroutineTest, DeactivationStopsAndReactivationDoesNotResume) {
  Recorder& owner = recorded("Owner");
  owner.setEnabled(false);
  owner.startCoroutine(ticker("tick"));
  tick();
  owner.gameObject().setActive(false);
  // Both calls happen between ticks, so the coroutine must be dropped by the deactivation itself
  // and not by a later frame that finds the object inactive.
  owner.gameObject().setActive(true);
  takeJournal();
  tick(2);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(world().coroutines().count(), 0u);
}

TEST_F(CoroutineTest, DisablingTheComponentKeepsItsCoroutines) {
  Recorder& owner = recorded("Owner");
  owner.startCoroutine(ticker("tick"));
  owner.setEnabled(false);
  takeJournal();
  tick();
  EXPECT_EQ(takeJournal(), (Lines{"tick"}));
}

TEST_F(CoroutineTest, NotStartedOnAnInactiveObject) {
  GameObject& o = world().createObject("Asleep");
  o.setActive(false);
  Recorder& r = o.addComponent<Recorder>();
  CoroutineHandle h = r.startCoroutine(ticker("tick"));
  // Refusal shows up as an invalid handle, not as an exception.
  EXPECT_FALSE(h.valid());
  EXPECT_EQ(world().coroutines().count(), 0u);
}

TEST_F(CoroutineTest, StartedByOperationName) {
  Recorder& owner = recorded("Owner");
  takeJournal();
  owner.startCoroutine("Blink");
  EXPECT_EQ(takeJournal(), (Lines{"Blink on Owner"}));
  tick();
  Lines lines = takeJournal();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Blink off Owner"), lines.end());

  // An unknown name is reported through the log and does not throw, so the test reads it from the
  // captured errors.
  owner.startCoroutine("NoSuchRoutine");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NoSuchRoutine"), std::string::npos);
}

}  // namespace
}  // namespace vt::test
