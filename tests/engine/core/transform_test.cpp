// Placement math under parents, reparenting, sibling order, lookups by path, Euler angles.

#include <gtest/gtest.h>

#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

// Both quaternions describe the same rotation (q and -q do).
bool sameRotation(const Quat& a, const Quat& b) {
  // For unit quaternions the dot product is the cosine of half the angle between them: 1 for equal
  // ones, -1 for negated ones. The absolute value joins the two cases. Inputs that are not of unit
  // length would give a wrong answer.
  return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 1 - 1e-6f;
}

// The parent sits at (10, 0), turned 90 degrees about Z, scaled (2, 3).
class TransformTest : public CoreTest {
 public:
  TransformTest() : parent(world().createObject("Parent").transform()) {
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 3, 1});
  }
  // Each call adds another object as the last child, even under a name already in use.
  Transform& child(const std::string& name = "Child") {
    return world().createObject(name, &parent.gameObject()).transform();
  }
  Transform& parent;
};

TEST_F(TransformTest, LocalAndWorldPointsUnderARotatedScaledParent) {
  struct Row {
    Vec3 local, world;
  };
  // Scale comes first, then the turn, then the shift, so local (x, y) lands at (10 - 3y, 2x). For
  // example (-2, 0.5) scales to (-4, 1.5), turns to (-1.5, -4) and shifts to (8.5, -4).
  for (const Row& row :
       {Row{{0, 0, 0}, {10, 0, 0}}, Row{{1, 0, 0}, {10, 2, 0}}, Row{{0, 1, 0}, {7, 0, 0}},
        Row{{1, 1, 0}, {7, 2, 0}}, Row{{-2, 0.5f, 0}, {8.5f, -4, 0}}}) {
    expectNear(parent.transformPoint(row.local), row.world);
    expectNear(parent.inverseTransformPoint(row.world), row.local);
    Transform& c = child();
    c.setLocalPosition(row.local);
    expectNear(c.position(), row.world);
    // Moves the child to a new place through the world setter, so the local position read next
    // cannot be the one set above.
    c.setPosition(row.world + Vec3{0, 3, 0});
    expectNear(c.localPosition(), parent.inverseTransformPoint(row.world + Vec3{0, 3, 0}));
  }
}

TEST_F(TransformTest, RotationAndScaleCompose) {
  Transform& c = child();
  c.setLocalEulerAngles({0, 0, 30});
  c.setLocalScale({0.5f, 2, 1});
  // The parent's 90 degrees and the child's own 30 add up.
  EXPECT_NEAR(c.eulerAngles().z, 120, 1e-3f);
  // Scales multiply axis by axis: 2 × 0.5 = 1 and 3 × 2 = 6.
  expectNear(c.lossyScale(), {1, 6, 1});
  expectNear(c.right(), {std::cos(120 * kDeg2Rad), std::sin(120 * kDeg2Rad), 0});
  // A world angle of 45 under a parent at 90 needs a local -45, which is reported as 315.
  c.setRotation(Quat::fromEuler(0, 0, 45));
  EXPECT_NEAR(c.localEulerAngles().z, 315, 1e-3f);
}

struct ReparentRow {
  const char* name;
  bool keepWorld;
  Vec3 expectedWorld;
  Vec3 expectedLocal;
  float expectedWorldZ;
};

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
  // Keeping the world place (5, 5) means solving 10 - 3y = 5 and 2x = 5, so local is (2.5, 5/3).
  // Keeping the local (5, 5) instead puts the object at (10 - 15, 10) = (-5, 10) and adds the
  // parent's 90 degrees.
  for (const ReparentRow& row : {ReparentRow{"keep world", true, {5, 5, 0}, {2.5f, 5.0f / 3, 0}, 0},
                                 ReparentRow{"keep local", false, {-5, 10, 0}, {5, 5, 0}, 90}}) {
    SCOPED_TRACE(row.name);
    Transform& t = world().createObject("Loose").transform();
    t.setPosition({5, 5, 0});
    ASSERT_TRUE(t.setParent(&parent, row.keepWorld));
    EXPECT_EQ(t.parent(), &parent);
    expectNear(t.position(), row.expectedWorld);
    expectNear(t.localPosition(), row.expectedLocal);
    // Compares the angles around the circle, so a result just under 360 still counts as near 0.
    EXPECT_NEAR(mathf::deltaAngle(t.eulerAngles().z, row.expectedWorldZ), 0, 1e-3f);
    // Keeping the world placement also undoes the parent's (2, 3) scale. A child that keeps its
    // local values takes that scale on, so the check is for the first row only.
    if (row.keepWorld) {
      expectNear(t.lossyScale(), {1, 1, 1});
    }
    // Back to the root keeping the world placement.
    Vec3 world = t.position();
    ASSERT_TRUE(t.setParent(nullptr));
    expectNear(t.position(), world);
  }
}

TEST_F(TransformTest, ParentInsideOwnSubtreeIsRefused) {
  Transform& c = child();
  // Either call would close a loop in the hierarchy. Both return false and leave the existing
  // links as they were.
  EXPECT_FALSE(parent.setParent(&c));
  EXPECT_FALSE(parent.setParent(&parent));
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_EQ(c.parent(), &parent);
}

TEST_F(TransformTest, SiblingOrderAndChildByIndex) {
  Transform& a = child("A");
  Transform& b = child("B");
  Transform& c = child("C");
  auto names = [this] {
    std::string out;
    for (int i = 0; i < parent.childCount(); ++i) out += parent.getChild(i)->gameObject().name();
    return out;
  };
  EXPECT_EQ(names(), "ABC");
  // An index past the end or below zero gives null and not the nearest child.
  EXPECT_EQ(parent.getChild(3), nullptr);
  EXPECT_EQ(parent.getChild(-1), nullptr);
  b.setAsFirstSibling();
  EXPECT_EQ(names(), "BAC");
  // The index is the place in the finished order: C leaves the end of BAC and becomes number 1,
  // which gives BCA.
  c.setSiblingIndex(1);
  EXPECT_EQ(names(), "BCA");
  // A negative index is pulled up to 0, unlike in getChild, where it finds nothing.
  a.setSiblingIndex(-5);
  EXPECT_EQ(names(), "ABC");
  a.setAsLastSibling();
  EXPECT_EQ(names(), "BCA");
  EXPECT_EQ(a.siblingIndex(), 2);
  b.setParent(nullptr);
  b.setParent(&parent);  // a returning child goes last
  EXPECT_EQ(names(), "CAB");
}

TEST_F(TransformTest, FindByNameAndPath) {
  GameObject& mid = world().createObject("Mid", &parent.gameObject());
  GameObject& leaf = world().createObject("Leaf", &mid);
  leaf.setTag("Goal");
  GameObject& hidden = world().createObject("Hidden", &mid);
  hidden.setActive(false);

  EXPECT_EQ(leaf.transform().path(), "Parent/Mid/Leaf");
  EXPECT_EQ(find("Parent/Mid/Leaf"), &leaf);
  EXPECT_EQ(find("/Parent/Mid/Leaf"), &leaf);
  // A bare name is found at any depth. With a slash in it, each level from the root down must be
  // named, which is why "Parent/Leaf" finds nothing.
  EXPECT_EQ(find("Leaf"), &leaf);
  EXPECT_EQ(find("Parent/Leaf"), nullptr);
  EXPECT_EQ(find("Mid/Leaf"), nullptr);  // a path starts at a root
  // The same text that fails as a world path works here, because the search starts from this
  // transform's children.
  EXPECT_EQ(parent.find("Mid/Leaf"), &leaf.transform());
  EXPECT_EQ(parent.find(""), &parent);
  // Transform::find sees inactive children; world lookups do not.
  EXPECT_EQ(parent.find("Mid/Hidden"), &hidden.transform());
  EXPECT_EQ(find("Parent/Mid/Hidden"), nullptr);
  EXPECT_EQ(find("Hidden"), nullptr);
  EXPECT_EQ(findWithTag("Goal"), &leaf);
  // Leaf's own flag is untouched, but an inactive ancestor hides it from lookups by name and by
  // tag.
  mid.setActive(false);
  EXPECT_EQ(find("Leaf"), nullptr);
  EXPECT_EQ(findWithTag("Goal"), nullptr);
  EXPECT_TRUE(findGameObjectsWithTag("Goal").empty());
}

// Tag lookups go through an index; they must still see what a walk of the hierarchy sees, in
// its order, as objects are retagged, moved, deactivated and destroyed.
TEST_F(TransformTest, TagLookupsFollowTheHierarchy) {
  GameObject& a = child("A").gameObject();
  GameObject& b = child("B").gameObject();
  GameObject& other = world().createObject("Other");
  GameObject& leaf = world().createObject("Leaf", &a);
  for (GameObject* o : {&other, &b, &leaf, &a}) o->setTag("Rope");  // made out of order
  auto names = [&] {
    std::string out;
    for (GameObject* o : findGameObjectsWithTag("Rope")) out += o->name() + " ";
    return out;
  };
  // The order is that of a walk from the roots, each parent before its children, so Leaf comes
  // before B although it was made later.
  EXPECT_EQ(names(), "A Leaf B Other ");
  EXPECT_EQ(findWithTag("Rope"), &a);

  b.transform().setAsFirstSibling();
  EXPECT_EQ(names(), "B A Leaf Other ");
  // Other is now reached through A and Leaf and no longer as a root. The text stays the same
  // because it still comes last in the walk.
  other.transform().setParent(&leaf.transform());
  EXPECT_EQ(names(), "B A Leaf Other ");
  a.setTag("Untagged");
  EXPECT_EQ(names(), "B Leaf Other ");
  EXPECT_EQ(findGameObjectsWithTag("Untagged").size(), 2u);  // the parent and A
  // Hides Leaf and also Other, which now sits below it, so only B is left.
  leaf.setActive(false);
  EXPECT_EQ(names(), "B ");
  leaf.setActive(true);
  destroy(&b);
  EXPECT_EQ(names(), "Leaf Other ");  // gone at once, before the frame's flush
  world().flushDestroyed();
  // Takes Leaf and Other along as its descendants, so no object with the tag remains.
  destroy(&a);
  world().flushDestroyed();
  EXPECT_EQ(names(), "");
  // A tag whose last holder was destroyed must still accept new objects.
  GameObject& later = world().createObject("Later");
  later.setTag("Rope");
  EXPECT_EQ(findWithTag("Rope"), &later);
}

TEST(EulerTest, ZAnglesRoundTrip) {
  struct Row {
    float z, expected;
  };
  // Angles come back in the range from 0 up to but not including 360: -45 reads as 315, 360 as 0
  // and 450 as 90.
  for (Row row : {Row{0, 0}, Row{90, 90}, Row{180, 180}, Row{270, 270}, Row{-45, 315}, Row{360, 0},
                  Row{450, 90}}) {
    SCOPED_TRACE(row.z);
    Quat q = Quat::fromEuler(0, 0, row.z);
    Vec3 e = q.euler();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    EXPECT_NEAR(e.z, row.expected, 1e-3f);
    // Checks the rotation itself and not just its reported angle: 450 degrees must turn the X axis
    // to (0, 1), as 90 does.
    expectNear(q.rotate({1, 0, 0}), {std::cos(row.z * kDeg2Rad), std::sin(row.z * kDeg2Rad), 0});
    // A quaternion changes sign over a full turn, so the one rebuilt from the reported angle may
    // be the negative of the original.
    EXPECT_TRUE(sameRotation(Quat::fromEuler(e), q));
  }
}

TEST(EulerTest, ThreeAxisAnglesRoundTrip) {
  // X stays below 90 here. At exactly 90 the Y and Z turns share an axis, and the three angles
  // could not be recovered one by one.
  for (Vec3 angles : {Vec3{30, 45, 60}, Vec3{10, 200, 300}, Vec3{80, 0, 15}}) {
    Quat q = Quat::fromEuler(angles);
    expectNear(q.euler(), angles, 1e-2f);
  }
  // Z first, then X, then Y.
  Quat zxy = Quat::angleAxis(90, {0, 1, 0}) * Quat::angleAxis(90, {1, 0, 0}) *
             Quat::angleAxis(90, {0, 0, 1});
  // X is 90 here, so the rotations are compared and not their angles.
  EXPECT_TRUE(sameRotation(Quat::fromEuler(90, 90, 90), zxy));
}

}  // namespace
}  // namespace vt::test
