// Deferred destruction: marked at once, hooks and memory at the end of the frame, handles
// that read empty forever after.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;
using DestroyTest = CoreTest;

TEST_F(DestroyTest, DestroyMarksAtOnceAndRunsHooksAtTheEndOfTheFrame) {
  Recorder& victim = recorded("Victim");
  Recorder& killer = recorded("Killer");
  ObjectRef handle = victim.gameObject();
  Ref<Recorder> componentHandle = victim;
  // Uses up the first frame, so that Start lines do not appear in the list compared below.
  tick();
  takeJournal();

  killer.onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    destroy(handle.get());
    // Both handles read empty as soon as the object is marked, although its hooks have not run
    // yet. The id stays readable, so an empty handle can still tell what it pointed at.
    note(handle ? "handle alive" : "handle empty");
    note(componentHandle ? "component alive" : "component empty");
    note(find("Victim") ? "found" : "not found");
    note(handle.id().valid() ? "id kept" : "id lost");
  };
  // The victim ticks after the killer, so it would update this frame if it were still live.
  victim.gameObject().transform().setAsLastSibling();
  tick();
  // The victim had already run its Update when it was marked, so what it loses this frame is
  // LateUpdate.
  EXPECT_EQ(takeJournal(),
            (Lines{"FixedUpdate Victim", "FixedUpdate Killer", "Update Victim", "Update Killer",
                   "handle empty", "component empty", "not found", "id kept", "LateUpdate Killer",
                   "OnDisable Victim", "OnDestroy Victim"}));
  EXPECT_EQ(world().liveObjectCount(), 1u);
}

// Here the killer is created first and updates first. The victim has had its FixedUpdate when it
// is marked, and then gets neither Update nor LateUpdate.
TEST_F(DestroyTest, DestroyedDuringAnotherUpdateSkipsItsOwnUpdate) {
  Recorder& killer = recorded("Killer");
  Recorder& victim = recorded("Victim");
  tick();
  takeJournal();
  ObjectRef target = victim.gameObject();
  killer.onUpdate = [target](Recorder& self) {
    self.onUpdate = nullptr;
    destroy(target.get());
  };
  tick();
  EXPECT_EQ(takeJournal(), (Lines{"FixedUpdate Killer", "FixedUpdate Victim", "Update Killer",
                                  "LateUpdate Killer", "OnDisable Victim", "OnDestroy Victim"}));
}

TEST_F(DestroyTest, ChildrenGoFirstAndEachHookRunsOnce) {
  Recorder& parent = recorded("Parent");
  Recorder& child = recorded("Child", &parent.gameObject());
  recorded("Grandchild", &child.gameObject());
  tick();
  takeJournal();
  // Child first, then its parent, then the parent again: one batch, each object once.
  destroy(&child.gameObject());
  destroy(&parent.gameObject());
  destroy(&parent.gameObject());
  // The destroy calls only mark; no hook runs until the tick.
  EXPECT_TRUE(journal().empty());
  tick();
  // The deepest object goes first, and it gets both of its hooks before its parent gets either.
  EXPECT_EQ(takeJournal(), (Lines{"OnDisable Grandchild", "OnDestroy Grandchild", "OnDisable Child",
                                  "OnDestroy Child", "OnDisable Parent", "OnDestroy Parent"}));
  EXPECT_EQ(world().liveObjectCount(), 0u);
  EXPECT_EQ(world().liveComponentCount(), 0u);
}

TEST_F(DestroyTest, DestroyInsideOnDestroyIsFlushedInTheSameFrame) {
  Recorder& first = recorded("First");
  Recorder& second = recorded("Second");
  ObjectRef secondRef = second.gameObject();
  first.onDestroy = [secondRef](Recorder& self) {
    destroy(&self.gameObject());  // again: harmless
    // The second object is marked while the first is already being torn down, so the end-of-frame
    // work has to pick up entries added during it.
    destroy(secondRef.get());
  };
  destroy(&first.gameObject());
  takeJournal();
  tick();
  Lines lines = takeJournal();
  // Second is still live for most of this frame and writes its ordinary hook lines first, so only
  // the last four lines are compared.
  Lines tail(lines.end() - 4, lines.end());
  EXPECT_EQ(tail,
            (Lines{"OnDisable First", "OnDestroy First", "OnDisable Second", "OnDestroy Second"}));
  EXPECT_EQ(world().liveObjectCount(), 0u);
}

TEST_F(DestroyTest, DestroyingOneComponentKeepsTheObject) {
  GameObject& o = world().createObject("Host");
  Recorder& first = o.addComponent<Recorder>();
  Mover& mover = o.addComponent<Mover>();
  Ref<Recorder> firstRef = first;
  destroy(&first);
  EXPECT_FALSE(firstRef);
  // The lookup skips a marked component at once, before the tick below removes it from the object.
  EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
  takeJournal();
  tick();
  EXPECT_EQ(takeJournal(), (Lines{"OnDisable Host", "OnDestroy Host"}));
  EXPECT_EQ(o.components().size(), 1u);
  EXPECT_EQ(o.getComponent<Mover>(), &mover);
}

TEST_F(DestroyTest, DelayedDestroyWaitsForGameTime) {
  Recorder& r = recorded("Timed");
  ObjectRef handle = r.gameObject();
  // The checks fall at 0.08 s and 0.12 s, on either side of the delay, so float rounding at
  // exactly 0.1 s cannot decide the result.
  destroy(&r.gameObject(), 0.1f);
  Time::setTimeScale(0);
  tick(10);  // a stopped clock never reaches the delay
  EXPECT_TRUE(handle);
  Time::setTimeScale(1);
  tick(4);  // 0.08 s
  EXPECT_TRUE(handle);
  tick(2);  // 0.12 s
  EXPECT_FALSE(handle);
  EXPECT_EQ(world().liveObjectCount(), 0u);
}

TEST_F(DestroyTest, StaleHandlesStayEmptyAfterTheSlotIsReused) {
  Recorder& old = recorded("Old");
  ObjectRef oldObject = old.gameObject();
  Ref<Recorder> oldComponent = old;
  destroy(&old.gameObject());
  tick();
  Recorder& fresh = recorded("Fresh");
  // Without reuse of the slot the checks below would prove nothing, so the test stops here if the
  // indexes differ.
  ASSERT_EQ(fresh.gameObject().id().index, oldObject.id().index);  // the slot was reused
  ASSERT_EQ(fresh.id().index, oldComponent.id().index);
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldComponent);
  // The index is occupied again, yet the old id finds nothing: an index alone is not enough to
  // reach an object.
  EXPECT_EQ(world().object(oldObject.id()), nullptr);
  EXPECT_EQ(ObjectRef(fresh.gameObject()).get(), &fresh.gameObject());
}

TEST_F(DestroyTest, SelfDestroyDuringUpdateFinishesTheUpdate) {
  Recorder& r = recorded("Self");
  tick();
  takeJournal();
  r.onUpdate = [](Recorder& self) {
    self.Kill();
    // The component's memory lasts until the end of the frame, so self can still be used after
    // Kill().
    note(self.isDestroyed() ? "marked" : "not marked");
  };
  tick();
  EXPECT_EQ(takeJournal(), (Lines{"FixedUpdate Self", "Update Self", "Kill Self", "marked",
                                  "OnDisable Self", "OnDestroy Self"}));
}

TEST_F(DestroyTest, InactiveObjectIsDestroyedWithoutHooksItNeverHad) {
  GameObject& o = world().createObject("Asleep");
  o.setActive(false);
  o.addComponent<Recorder>();
  destroy(&o);
  tick();
  // A component added to an inactive object has not had Awake, so it gets no OnDisable or
  // OnDestroy either.
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(world().liveObjectCount(), 0u);
}

}  // namespace
}  // namespace vt::test
