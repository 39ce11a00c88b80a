// Helper bows: swallowing and refiring, arrow sizes by level, spin and swing, re-arming, and
// the spawners' placement rows and respawns.

#include <gmock/gmock.h>

#include "src/rope/arrow.h"
#include "src/rope/level_objects/helper_bows.h"
#include "src/rope/level_objects/helper_spawners.h"
#include "src/rope/level_objects/level_rules.h"
#include "src/rope/levels_handler.h"
#include "src/rope/sprite_bridge.h"
#include "tests/game/rope/level_objects_fixture.h"

namespace vt::rope::test {
namespace {

using level_objects::kLargeArrow;
using level_objects::kSmallArrow;

// Checks how helper bows take a hit and send out arrows of their own, and how spawners place and
// replace them. A test builds a helper from a template, hits it by calling Damage() or by a real
// shot from the player's bow, steps frames, then reads back the helper and its arrows.
// LevelsHandler_Gibbet::level is static and steers sizes, turning and placement, so tests that
// depend on it set it before the helper or spawner is built. Helpers can destroy themselves, so a
// Ref taken beforehand tells whether one is still there.
class HelperBowTest : public LevelObjectsTest {
 protected:
  // A helper of `kind` standing at `at`, made from its test template.
  HelperBow& helper(const char* prefab, Vec2 at = {0, 0}, float turn = 0) {
    GameObject* o = instantiate(PrefabRef{prefab}, Vec3(at), Quat::fromEuler(0, 0, turn));
    return *o->getComponent<HelperBow>();
  }
  // A round with a bow at the origin aiming right.
  void armed(int arrows = 5) {
    round(arrows, 1);
    bow_ = &bow();
    frames();
  }
  // Null when the bow holds no arrow. bow_ itself is dereferenced unchecked, so armed() has to run
  // first.
  Arrow* bow_arrow() { return bow_->arrow ? bow_->arrow->getComponent<Arrow>() : nullptr; }
  BowManager* bow_ = nullptr;
  // The drag goes left at constant height, from x 0.7 to 0.5, and the arrow leaves the opposite
  // way, as from a drawn string.
  void shootRight() { dragAndRelease({0.7f, 0.5f}, {0.5f, 0.5f}); }
  std::vector<Arrow*> firingArrows() {
    std::vector<Arrow*> out;
    for (Arrow* a : world().findObjectsOfType<Arrow>())
      if (a->isFiring) out.push_back(a);
    return out;
  }
};

// Compares axis by axis, so a failure names the component that differs.
void expectScale(Vec3 actual, Vec3 expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST_F(HelperBowTest, ArrowSizesFollowTheLevelTables) {
  struct Case {
    const char* prefab;
    int level;
    Vec3 scale;
  };
  // The level pairs sit on either side of a change in a table. Each kind has its own: at level 29
  // a plain helper fires a small arrow while a double helper fires a large one.
  const Case cases[] = {
      {"test/Helper", 28, kLargeArrow},        {"test/Helper", 29, kSmallArrow},
      {"test/Helper", 49, kLargeArrow},        {"test/Helper", 59, kSmallArrow},
      {"test/Helper", 74, kSmallArrow},        {"test/Helper", 75, kLargeArrow},
      {"test/StayingHelper", 33, kSmallArrow}, {"test/StayingHelper", 34, kLargeArrow},
      {"test/DoubleHelper", 49, kSmallArrow},  {"test/DoubleHelper", 50, kSmallArrow},
      {"test/DoubleHelper", 29, kLargeArrow},  {"test/DoubleHelper", 51, kLargeArrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefab) + " at level " + std::to_string(c.level));
    LevelsHandler_Gibbet::level = c.level;
    HelperBow& h = helper(c.prefab);
    frames();
    // Called directly, without a flying arrow. The new arrow must be in obj as soon as the call
    // returns, since no frame runs before the check.
    h.Damage();
    ASSERT_TRUE(h.obj);
    expectScale(h.obj->transform().localScale(), c.scale);
    // The cast gives null for the kinds with a single arrow, which have no second one to measure.
    if (auto* two = dynamic_cast<ArrowHelper2*>(&h)) {
      ASSERT_TRUE(two->obj2);
      expectScale(two->obj2->transform().localScale(), c.scale);
    }
  }
}

TEST_F(HelperBowTest, SingleHelperHoldsItsArrowAFiftiethOfASecondThenFiresAndGoes) {
  HelperBow& h = helper("test/Helper", {2, 1}, 30);
  // The helper destroys itself when it fires, so h dangles from then on and self is what can still
  // be asked. The arrow outlives it, which keeps made usable to the end.
  Ref<GameObject> self = &h.gameObject();
  frames();
  h.Damage();
  ASSERT_TRUE(h.obj);
  GameObject& made = *h.obj;
  EXPECT_NEAR(distance(made.transform().position(), Vec3(2, 1, 0)), 0, 1e-5);
  EXPECT_NEAR(turnOf(made), 30, 1e-3);
  EXPECT_FALSE(made.getComponent<BoxCollider2D>()->enabled());  // off while it waits
  EXPECT_FALSE(h.getComponent<CircleCollider2D>()->enabled());
  EXPECT_FALSE(spriteLookOf(h.gameObject())->shown);
  frames(2);  // 0.033 s
  EXPECT_FALSE(made.getComponent<Arrow>()->isFiring);
  EXPECT_TRUE(self);
  // Four frames at 60 a second make 0.067 s, the first check beyond the 0.05 s hold; the two
  // before made 0.033 s.
  frames(2);  // past 0.05 s
  EXPECT_TRUE(made.getComponent<Arrow>()->isFiring);
  EXPECT_TRUE(made.getComponent<BoxCollider2D>()->enabled());
  EXPECT_FALSE(self);
  frames(10);
  EXPECT_GT(made.transform().position().x, 2.5f);  // along the helper's heading, up and right
  EXPECT_GT(made.transform().position().y, 1.2f);
}

TEST_F(HelperBowTest, APlayersArrowVanishesInsideAndTheHelperShootsOn) {
  armed();
  Arrow* shot = bow_arrow();
  ASSERT_NE(shot, nullptr);
  Ref<GameObject> shotObject = &shot->gameObject();
  // The circle has radius 0.6, so its near edge is at x 3.4 on the line of the shot from the
  // origin.
  HelperBow& h = helper("test/Helper", {4, 0}, 0);
  Ref<GameObject> self = &h.gameObject();
  shootRight();
  seconds(0.5);
  // The swallowed arrow is switched off rather than destroyed: its Ref still holds while
  // activeSelf is false.
  EXPECT_TRUE(shotObject);
  EXPECT_FALSE(shotObject->activeSelf());  // swallowed
  EXPECT_FALSE(self);
  auto flying = firingArrows();
  ASSERT_EQ(flying.size(), 1u);
  // Past x 6 the arrow is well beyond the helper at x 4, so this is the refired one and not the
  // player's.
  EXPECT_GT(flying[0]->transform().position().x, 6);
}

TEST_F(HelperBowTest, TurningByLevel) {
  struct Case {
    int level;
    bool rotateFromScene;
    float seconds;
    float turn;  // degrees, in (-180, 180]
  };
  // Level 64 swings for 2.3 s, reaching 2.3 * 25 = 57.5 degrees, then turns back, so at 3.3 s it
  // is at 57.5 - 25 = 32.5. Level 35 does the same with a 3.3 s period. The spinning rows, 150
  // degrees in 3 s and 100 in 2 s, both mean 50 degrees a second, the speedRotate the template
  // leaves at its default.
  const Case cases[] = {
      {52, false, 1.0f, 25},  // swinging: 25°/s, whatever speedRotate says
      {52, false, 3.0f, 25},  // reversed at 2 s: 50 - 25
      {64, false, 2.3f, 57.5f}, {64, false, 3.3f, 32.5f}, {35, false, 3.3f, 82.5f},
      {35, false, 4.3f, 57.5f}, {59, false, 3.0f, 150},  // spins on at speedRotate
      {1, false, 2.0f, 0},                               // no turning unless the scene asks
      {1, true, 2.0f, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " after " + std::to_string(c.seconds));
    LevelsHandler_Gibbet::level = c.level;
    HelperBow& h = helper("test/Helper");
    // Set before any frame has run, because helper() steps none.
    h.rotate = c.rotateFromScene;
    seconds(c.seconds);
    // One degree allows for a frame more or less: a frame is 0.42 degrees at 25 a second and 0.83
    // at 50.
    EXPECT_NEAR(turnOf(h.gameObject()), c.turn, 1.0f);
    destroy(&h.gameObject());
    frames();
  }
}

// The second argument is the period to use when the level has none of its own: 52 and 64 override
// the 3.3 passed in, 35 returns it. Level 59 turns without swinging, which is a steady spin, while
// the levels in the loop must answer yes to both questions.
TEST_F(HelperBowTest, SwingPeriodsAndSpinLevels) {
  EXPECT_FLOAT_EQ(level_objects::helperSwingPeriod(52, 3.3f), 2);
  EXPECT_FLOAT_EQ(level_objects::helperSwingPeriod(64, 3.3f), 2.3f);
  EXPECT_FLOAT_EQ(level_objects::helperSwingPeriod(35, 3.3f), 3.3f);
  EXPECT_TRUE(level_objects::helperTurnsAt(59));
  EXPECT_FALSE(level_objects::helperSwingsAt(59));
  for (int level : {35, 51, 52, 55, 58, 63, 64, 69, 74}) {
    EXPECT_TRUE(level_objects::helperTurnsAt(level)) << level;
    EXPECT_TRUE(level_objects::helperSwingsAt(level)) << level;
  }
  EXPECT_FALSE(level_objects::helperTurnsAt(33));
}

TEST_F(HelperBowTest, StayingHelperIgnoresAShotWithinTwoSecondsAndFiresAgainAfter) {
  // The test takes three shots, which five arrows cover.
  armed(5);
  HelperBow& h = helper("test/StayingHelper", {4, 0});
  auto& stay = static_cast<ARROWHELPERNOTDESTROY&>(h);
  shootRight();
  seconds(0.3);
  ASSERT_TRUE(h.obj);
  // Kept to tell whether obj was replaced: the same arrow after the second shot means that shot
  // triggered nothing.
  Ref<GameObject> first = h.obj;
  EXPECT_TRUE(stay.collideractive);
  EXPECT_TRUE(spriteLookOf(h.gameObject()) == nullptr || spriteLookOf(h.gameObject())->shown);
  // A second shot 1 s after the first passes through: the helper's circle is still off.
  seconds(0.7);
  shootRight();
  seconds(0.4);
  EXPECT_TRUE(h.obj == first.get());
  EXPECT_FALSE(h.getComponent<CircleCollider2D>()->enabled());
  // Re-armed 2 s after its shot.
  seconds(1.0);
  // By now 2.4 s have passed since the first shot, which hit within 0.3 s, so the two seconds of
  // rest ended between 2.0 and 2.3 s.
  EXPECT_TRUE(h.getComponent<CircleCollider2D>()->enabled());
  EXPECT_FALSE(stay.collideractive);
  shootRight();
  seconds(0.4);
  EXPECT_FALSE(h.obj == first.get());
  EXPECT_TRUE(h.obj->getComponent<Arrow>()->isFiring);
  EXPECT_FALSE(h.gameObject().isDestroyed());
}

TEST_F(HelperBowTest, DoubleHelperFiresTwoArrowsOppositeWays) {
  LevelsHandler_Gibbet::level = 12;
  auto& h = static_cast<ArrowHelper2&>(helper("test/DoubleHelper", {0, 2}, 10));
  Ref<GameObject> self = &h.gameObject();
  frames();
  h.Damage();
  ASSERT_TRUE(h.obj && h.obj2);
  EXPECT_NEAR(turnOf(*h.obj), 10, 1e-3);
  // The second arrow points at 10 + 180 = 190 degrees, which turnOf() folds to -170.
  EXPECT_NEAR(turnOf(*h.obj2), -170, 1e-3);
  EXPECT_TRUE(h.obj->getComponent<BoxCollider2D>()->enabled());  // left as the template has it
  // obj and obj2 are members of the helper, which is gone after the next step, so the arrows need
  // Refs of their own.
  Ref<GameObject> one = h.obj, two = h.obj2;
  seconds(0.1);
  EXPECT_FALSE(self);
  seconds(0.2);
  ASSERT_TRUE(one && two);
  EXPECT_GT(one->transform().position().x, 1);
  EXPECT_LT(two->transform().position().x, -1);
}

// Adds spawners to the helper tests. The level and the prefab are set before spawner() steps its
// frames, since the helper is made during those frames from both; on return obj is ready to check,
// and obj2 too where the level has a second helper.
class SpawnerTest : public HelperBowTest {
 protected:
  // Level objects "Lvl<level>" (active) and a spawner turned by `turn`.
  ArrowHelpInstance& spawner(int level, float turn = 0, const char* prefab = "test/HiddenHelper",
                             bool withLevelObject = true) {
    LevelsHandler_Gibbet::level = level;
    if (withLevelObject) world().createObject("Lvl" + std::to_string(level));
    GameObject& s = world().createObject("Spawner");
    s.transform().setPosition({1, 1, 0});
    s.transform().setEulerAngles({0, 0, turn});
    auto& spawn = s.addComponent<ArrowHelpInstance>();
    spawn.ArrowHelper = {prefab};
    frames();
    return spawn;
  }
  void expectPlaced(const ObjectRef& helperObject, Vec3 at, float turn, const std::string& parent,
                    bool active, float turnTolerance = 1e-3f) {
    // A failed ASSERT leaves just this function, so the calling test carries on with its next
    // line.
    ASSERT_TRUE(helperObject);
    const GameObject& o = *helperObject;
    EXPECT_NEAR(distance(o.transform().position(), at), 0, 1e-4);
    EXPECT_NEAR(turnOf(o), turn, turnTolerance);
    Transform* p = o.transform().parent();
    // An object without a parent compares as the empty string, which lets callers pass "" for it.
    EXPECT_EQ(p ? p->gameObject().name() : std::string(), parent);
    EXPECT_EQ(o.activeSelf(), active);
  }
};

TEST_F(SpawnerTest, PlacementRows) {
  struct Case {
    int level;
    Vec3 first;
    float firstTurn;
    std::optional<Vec3> second;
    float secondTurn;
    bool active;
  };
  // The spawner stands at (1, 1) and is turned by 10. A row's position replaces the spawner's, but
  // its turn is added to it: level 51 has 135 and gives 145. The template is inactive and stays so
  // except at level 68, where the spawner switches the helper on. Hidden helpers do not swing, so
  // their headings can be checked to a thousandth of a degree.
  const Case cases[] = {
      {33, {-4.34f, 0.55f, 0}, 17.812f, {}, 0, false},
      {35, {0, 0.27f, 0}, -35.5f, {}, 0, false},
      {51, {-2, -0.07f, 0.1601f}, 145, Vec3{2.7f, 0.3f, 0.1601f}, 145, false},
      {68, {2.5f, 2.8f, 0}, 178, {}, 0, true},
      {7, {-0.09f, 0.94f, 0.1601f}, -10.5f, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ArrowHelpInstance& s = spawner(c.level, 10);
    std::string parent = "Lvl" + std::to_string(c.level);
    expectPlaced(s.obj, c.first, c.firstTurn, parent, c.active);
    if (c.second)
      expectPlaced(s.obj2, *c.second, c.secondTurn, parent, false);
    else
      EXPECT_FALSE(s.obj2);
    world().destroySceneObjects();
    frames();
  }
}

TEST_F(SpawnerTest, WithoutItsLevelObjectAHelperStaysUnparented) {
  ArrowHelpInstance& s = spawner(33, 0, "test/Helper", false);
  // With the spawner unturned the row's own 7.812 shows, against 17.812 in the table test with a
  // spawner turned by 10. The missing parent changes neither place nor turn.
  expectPlaced(s.obj, {-4.34f, 0.55f, 0}, 7.812f, "", true);
}

TEST_F(SpawnerTest, EachUsedHelperComesBackOnceHalfASecondLater) {
  ArrowHelpInstance& s = spawner(51, 0, "test/Helper");
  ASSERT_TRUE(s.obj && s.obj2);
  Ref<GameObject> second = s.obj2;
  destroy(s.obj.get());
  seconds(0.4);
  EXPECT_FALSE(s.obj);
  seconds(0.2);
  EXPECT_TRUE(s.obj);
  seconds(1.0);  // the many queued requests made no more
  EXPECT_EQ(countNamed("Helper(Clone)"), 2);
  EXPECT_TRUE(s.obj2 == second.get());
  // Level 51 swings its helpers (25°/s) from the placed heading on.
  expectPlaced(s.obj, {-2, -0.07f, 0.1601f}, 135 + 15, "Lvl51", true, 15);

  destroy(s.obj2.get());
  seconds(0.7);
  EXPECT_EQ(countNamed("Helper(Clone)"), 2);
  // Respawned some 0.2 s ago, it has turned about 5 degrees, inside the accepted 134.9 to 140.1.
  expectPlaced(s.obj2, {2.7f, 0.3f, 0.1601f}, 135 + 2.5f, "Lvl51", true, 2.6f);
}

TEST_F(SpawnerTest, DoubleSpawnerRowsAndRespawn) {
  struct Case {
    int level;
    Vec3 at;
    float turn;
    std::string parent;
  };
  // Level 12 has no row: the helper keeps the spawner's place and gets no parent, although Lvl12
  // exists. Level 69 swings plain helpers, yet the double one must still be at 3.4 degrees after
  // its respawn.
  const Case cases[] = {{68, {2.5f, -2.39f, 0}, 168, "Lvl68"},
                        {69, {-2.04f, 0.38f, 0}, 3.4f, "Lvl69"},
                        {12, {1, 1, 0}, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    LevelsHandler_Gibbet::level = c.level;
    world().createObject("Lvl" + std::to_string(c.level));
    GameObject& o = world().createObject("Spawner2");
    o.transform().setPosition({1, 1, 0});
    auto& s = o.addComponent<ArrowHelpInstance2>();
    s.ArrowHelper2 = {"test/DoubleHelper"};
    frames();
    expectPlaced(s.obj, c.at, c.turn, c.parent, true);
    destroy(s.obj.get());
    seconds(1.2);
    EXPECT_EQ(countNamed("DoubleHelper(Clone)"), 1);
    expectPlaced(s.obj, c.at, c.turn, c.parent, true);
    world().destroySceneObjects();
    frames();
  }
}

TEST_F(HelperBowTest, TriggerRevealsItsTwoObjects) {
  GameObject& area = triggerCircle("Reveal", {0, 0}, 1);
  auto& reveal = area.addComponent<arrowhelperactivateontrigger>();
  GameObject& a = world().createObject("A");
  GameObject& b = world().createObject("B");
  a.setActive(false);
  b.setActive(false);
  reveal.a1 = &a;
  reveal.a2 = &b;
  // The body covers 5 units in 0.5 s, from x -3 to 2, and its front edge meets the circle at x -1
  // after about 0.18 s. It is untagged, so the reveal must not depend on a tag.
  freeBody("Anything", {-3, 0}, {10, 0});
  seconds(0.5);
  EXPECT_TRUE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
}

}  // namespace
}  // namespace vt::rope::test
