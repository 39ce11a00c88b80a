// Copies of prefabs and scene objects: names, remapped references, hooks and placement.

#include <gtest/gtest.h>

#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;
using InstantiateTest = CoreTest;

// The tests below depend on the shape of this prefab: a root at (1, 2, 0) with a Recorder labelled
// "crate" and a Linker, a child Lid that reports its own hooks, and an inactive child Hinge whose
// Mover has speed 3. A change to the prefab must be matched in the expected values here.
const PrefabRef kCrate{"test/Crate"};

// The journal is read straight after the call with no tick, so Awake and OnEnable must have run
// inside instantiate, root before Lid.
TEST_F(InstantiateTest, PrefabCopyPointsAtItsOwnObjects) {
  GameObject* a = instantiate(kCrate);
  ASSERT_NE(a, nullptr) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(takeJournal(),
            (Lines{"Awake Crate(Clone)", "OnEnable Crate(Clone)", "Awake Lid", "OnEnable Lid"}));
  GameObject* b = instantiate(kCrate);
  ASSERT_NE(b, nullptr);

  for (GameObject* copy : {a, b}) {
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    EXPECT_EQ(copy->tag(), "Crate");
    Linker* link = copy->getComponent<Linker>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->target.get(), &copy->transform().find("Lid")->gameObject());
    EXPECT_EQ(link->buddy.get(), copy->getComponent<Recorder>());
    EXPECT_EQ(link->prefab.name, "test/Crate");
    EXPECT_EQ(copy->getComponent<Recorder>()->label, "crate");
    GameObject& hinge = copy->transform().find("Hinge")->gameObject();
    EXPECT_FALSE(hinge.activeSelf());
    EXPECT_FLOAT_EQ(hinge.getComponent<Mover>()->speed, 3);
  }
  // A link left pointing at an object shared by the copies would show up here as two equal
  // targets.
  EXPECT_NE(a->getComponent<Linker>()->target, b->getComponent<Linker>()->target);
}

// The template holds one reference into its own subtree and one to an object beside it. The first
// must be swapped for the matching object of the copy, the second must stay as it is.
TEST_F(InstantiateTest, SceneObjectCopyRemapsInsideAndKeepsOutside) {
  Recorder& outside = recorded("Outside");
  Recorder& original = recorded("Template");
  original.label = "original";
  original.onUpdate = [](Recorder&) { note("runtime state copied"); };
  Recorder& inner = recorded("Inner", &original.gameObject());
  Linker& link = original.gameObject().addComponent<Linker>();
  link.target = inner.gameObject();
  link.buddy = outside;
  // Drops the hook lines of the three originals, so that the next read holds nothing but what the
  // copy caused.
  takeJournal();

  GameObject* copy = instantiate(original.gameObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(takeJournal(), (Lines{"Awake Template(Clone)", "OnEnable Template(Clone)",
                                  "Awake Inner", "OnEnable Inner"}));
  Linker* copied = copy->getComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  GameObject* copiedInner = &copy->transform().find("Inner")->gameObject();
  EXPECT_NE(copiedInner, &inner.gameObject());
  EXPECT_EQ(copied->target.get(), copiedInner);
  EXPECT_EQ(copied->buddy.get(), &outside);
  EXPECT_EQ(copy->getComponent<Recorder>()->label, "original");
  EXPECT_FALSE(copy->getComponent<Recorder>()->onUpdate);  // only registered fields travel
}

// The first tick uses up the Start of the spawner. In the second, Awake and OnEnable of the crate
// land between Update and LateUpdate of the spawner, while Start has to wait for the third.
TEST_F(InstantiateTest, AwakeAtOnceStartNextFrame) {
  Recorder& spawner = recorded("Spawner");
  tick();
  takeJournal();
  spawner.onUpdate = [](Recorder& self) {
    // Without this the next tick would spawn a second crate.
    self.onUpdate = nullptr;
    instantiate(kCrate);
  };
  tick();
  EXPECT_EQ(takeJournal(),
            (Lines{"FixedUpdate Spawner", "Update Spawner", "Awake Crate(Clone)",
                   "OnEnable Crate(Clone)", "Awake Lid", "OnEnable Lid", "LateUpdate Spawner"}));
  tick();
  Lines lines = takeJournal();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Start Crate(Clone)");
  EXPECT_EQ(lines[1], "Start Lid");
}

// An empty optional leaves that part of the Placement unset, and the copy then keeps the prefab's
// own value for it. The expected place and angle (in degrees) are world values in each case,
// parent or not.
struct PlacementCase {
  const char* name;
  std::optional<Vec3> position;
  std::optional<float> zAngle;
  bool underParent;
  Vec3 expectedWorld;
  float expectedZ;
  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class PlacementTest : public CoreTest, public ::testing::WithParamInterface<PlacementCase> {};

// The parent sits at (10, 0), turned 90 degrees and scaled 2: its local (1, 2) is world (6, 2).
TEST_P(PlacementTest, PlacesTheCopy) {
  const PlacementCase& c = GetParam();
  GameObject& parent = world().createObject("Parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 0, 90});
  // Traced for the prefab's local (1, 2): scaling by 2 gives (2, 4), turning by 90 degrees gives
  // (-4, 2), and adding (10, 0) gives (6, 2).
  parent.transform().setLocalScale({2, 2, 1});
  Placement p;
  p.position = c.position;
  if (c.zAngle) p.rotation = Quat::fromEuler(0, 0, *c.zAngle);
  if (c.underParent) p.parent = &parent;
  GameObject* copy = instantiate(kCrate, p);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), c.underParent ? &parent.transform() : nullptr);
  expectNear(copy->transform().position(), c.expectedWorld);
  EXPECT_NEAR(mathf::deltaAngle(copy->transform().eulerAngles().z, c.expectedZ), 0, 1e-3f);
}

// A given position and angle are taken as world values even under the parent: 30 stays 30 although
// the parent is turned by 90. When they are left out, the local values go through the parent, so
// the prefab's angle 0 ends up as 90.
INSTANTIATE_TEST_SUITE_P(
    Where, PlacementTest,
    ::testing::Values(
        PlacementCase{"AsInThePrefab", std::nullopt, std::nullopt, false, {1, 2, 0}, 0},
        PlacementCase{"AtAPointAndAngle", Vec3{3, 4, 0}, 45.0f, false, {3, 4, 0}, 45},
        PlacementCase{
            "UnderAParentKeepingItsLocalPlace", std::nullopt, std::nullopt, true, {6, 2, 0}, 90},
        PlacementCase{"UnderAParentAtAWorldPoint", Vec3{-1, -1, 0}, 30.0f, true, {-1, -1, 0}, 30}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Creation under a sleeping parent runs no hooks at all. They are put off, not lost: activating
// the parent later delivers them, Awake first.
TEST_F(InstantiateTest, CopyUnderAnInactiveParentSleeps) {
  GameObject& parent = world().createObject("Parent");
  parent.setActive(false);
  GameObject* copy = instantiate(kCrate, Placement{std::nullopt, std::nullopt, &parent});
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(journal().empty());
  EXPECT_FALSE(copy->activeInHierarchy());
  parent.setActive(true);
  EXPECT_EQ(takeJournal().front(), "Awake Crate(Clone)");
}

// Three failed calls but two errors: a default-constructed ref gives null without a report. The
// count of live objects shows that a failed call leaves nothing half built in the world.
TEST_F(InstantiateTest, UnknownPrefabGivesNothingAndSaysWhy) {
  EXPECT_EQ(instantiate(PrefabRef{"test/Nope"}), nullptr);
  EXPECT_EQ(instantiate(PrefabRef{"../secrets"}), nullptr);
  EXPECT_EQ(instantiate(PrefabRef{}), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("unknown prefab 'test/Nope'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("not a valid asset name"), std::string::npos) << errors[1];
  EXPECT_EQ(world().liveObjectCount(), 0u);
}

// No tick runs between the two calls, so the template must be refused as soon as destroy has
// returned, not just after the end of a frame.
TEST_F(InstantiateTest, DestroyedTemplateGivesNothing) {
  Recorder& original = recorded("Template");
  destroy(&original.gameObject());
  EXPECT_EQ(instantiate(original.gameObject()), nullptr);
}

}  // namespace
}  // namespace vt::test
