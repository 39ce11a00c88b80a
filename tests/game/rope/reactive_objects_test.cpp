// Reactive objects: explosive crates and their blast, self-removal, the sheep, teleport pads,
// the sliding button, switches and timers.

#include <gmock/gmock.h>

#include "engine/render/animator.h"
#include "src/rope/arrow.h"
#include "src/rope/level_objects/explosives.h"
#include "src/rope/level_objects/reactive_objects.h"
#include "src/rope/sound_bridge.h"
#include "tests/game/rope/level_objects_fixture.h"

namespace vt::rope::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Adds crate, bow and blast builders to LevelObjectsTest. The tests build a small scene, run
// frames and then check what the components did; a Ref turns false once its object has been
// destroyed, which is how they see a removal.
class ReactiveTest : public LevelObjectsTest {
 protected:
  // A solid crate (no body of its own) at `at`.
  TNTBomb& crate(Vec2 at) {
    GameObject& o = wall("Crate", at, {1, 1});
    auto& bomb = o.addComponent<TNTBomb>();
    bomb.soundExplosion = {"boom"};
    bomb.ExplosionFX = {"test/Blast"};
    return bomb;
  }
  // The frame after building lets both components start, so callers can read the loaded arrow at
  // once. Five arrows leave some over for tests that shoot twice.
  BowManager& armedBow() {
    round(5, 1);
    BowManager& b = bow();
    frames();
    return b;
  }
  // The pull goes left by 0.2 of the screen width, 256 of 1280 pixels, at constant height, and the
  // arrow flies the opposite way.
  void shootRight() { dragAndRelease({0.7f, 0.5f}, {0.5f, 0.5f}); }
  Explosion2D& blast(Vec2 at) {
    GameObject& o = world().createObject("Blast");
    o.transform().setPosition(at);
    return o.addComponent<Explosion2D>();
  }
};

// The limit is inclusive: 4.9 leaves the crate alone and 5.0 destroys it. The ball has less than 2
// units to cover, at most about 0.41 s at 4.9, so 0.8 s is long enough for either speed.
TEST_F(ReactiveTest, CrateNeedsAKnockOfFiveToGoOff) {
  for (float speed : {4.9f, 5.0f}) {
    SCOPED_TRACE(speed);
    Ref<GameObject> bomb = &crate({0, 0}).gameObject();
    freeBody("Ball", {-2, 0}, {speed, 0});
    seconds(0.8);
    bool exploded = speed >= 5.0f;
    EXPECT_EQ(!bomb, exploded);
    EXPECT_EQ(countNamed("Blast(Clone)"), exploded ? 1 : 0);
    EXPECT_EQ(std::count(SoundRecord::played.begin(), SoundRecord::played.end(), "boom"),
              exploded ? 1 : 0);
    // Both passes use the same world and the same static sound record, so each pass clears them; a
    // leftover crate or "boom" would spoil the next counts.
    world().destroySceneObjects();
    frames();
    SoundRecord::played.clear();
  }
}

TEST_F(ReactiveTest, AnArrowStrikingTheCrateGoesWithIt) {
  BowManager& b = armedBow();
  Ref<GameObject> arrow = b.arrow;
  Ref<GameObject> bomb = &crate({5, 0}).gameObject();
  shootRight();
  seconds(0.5);
  EXPECT_FALSE(bomb);
  // Here the collision destroys the arrow itself, while the trigger variant in the next test only
  // deactivates it.
  EXPECT_FALSE(arrow);
  EXPECT_EQ(countNamed("Blast(Clone)"), 1);
}

TEST_F(ReactiveTest, AnArrowEnteringTheCratesAreaVanishesAndSetsItOff) {
  BowManager& b = armedBow();
  Ref<GameObject> arrow = b.arrow;
  TNTBomb& bomb = crate({5, 0});
  // As a trigger the box no longer stops the arrow, so the crate has to react to the overlap
  // instead of a collision.
  bomb.getComponent<BoxCollider2D>()->setTrigger(true);
  Ref<GameObject> crateObject = &bomb.gameObject();
  shootRight();
  seconds(0.5);
  EXPECT_FALSE(crateObject);
  ASSERT_TRUE(arrow);
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_EQ(countNamed("Blast(Clone)"), 1);
}

TEST_F(ReactiveTest, BlastGrowsOneStepAtATimeAndStopsAtFullSize) {
  Explosion2D& e = blast({0, 0});
  frames();  // Start adds the trigger circle; the first Update sets it off
  ASSERT_TRUE(e.explosion_radius);
  EXPECT_TRUE(e.explosion_radius->isTrigger());
  EXPECT_TRUE(e.exploded);
  // Physics steps are run by hand because 1/60 s frames and 0.02 s steps do not match one to one,
  // and the test needs exact step counts. The radius goes 1, then 2, and then stays.
  world().runFixedUpdate();
  EXPECT_FLOAT_EQ(e.current_radius, 1);
  EXPECT_FLOAT_EQ(e.explosion_radius->radius(), 1);
  world().runFixedUpdate();
  EXPECT_FLOAT_EQ(e.explosion_radius->radius(), 2);
  // The force still holds on the step that reaches full size, so bodies in the outer ring get
  // their push; the step after clears it and disables the component.
  EXPECT_FLOAT_EQ(e.explosionForce, 500);
  world().runFixedUpdate();
  EXPECT_FLOAT_EQ(e.explosion_radius->radius(), 2);
  EXPECT_FLOAT_EQ(e.explosionForce, 0);
  EXPECT_FALSE(e.enabled());
}

TEST_F(ReactiveTest, BlastPushesAwayFromItsCentreHarderFartherOut) {
  GameObject& centre = freeBody("Centre", {0, 0});
  GameObject& near = freeBody("Near", {0.8f, 0});
  GameObject& far = freeBody("Far", {0, -1.7f});
  Explosion2D& e = blast({0, 0});
  e.explodeY = 1;  // the y factor counts separately
  seconds(0.2);
  auto v = [](GameObject& o) { return o.getComponent<Rigidbody2D>()->velocity(); };
  EXPECT_NEAR(v(centre).length(), 0, 1e-3);  // no offset, no push
  EXPECT_GT(v(near).x, 0);
  EXPECT_NEAR(v(near).y, 0, 1e-3);
  EXPECT_LT(v(far).y, 0);
  // f = 500 × d × factor, for one 0.02 s step on a 1 kg body.
  EXPECT_NEAR(v(near).x, 500 * 0.8f * 2 * 0.02f, 0.5f);
  // Far gets 500 × 1.7 × 1 × 0.02 = 17 and Near 500 × 0.8 × 2 × 0.02 = 16, so the push grows with
  // the offset, and the doubled x factor nearly makes up for the shorter distance.
  EXPECT_NEAR(v(far).y, -500 * 1.7f * 1 * 0.02f, 0.5f);
}

TEST_F(ReactiveTest, BodiesArrivingAfterFullSizeAreNotPushed) {
  blast({0, 0});
  // 0.3 s holds about 15 physics steps, far more than the three the blast needs, so it is spent
  // before the body appears within its full radius of 2.
  seconds(0.3);
  GameObject& late = freeBody("Late", {1, 0});
  seconds(0.2);
  EXPECT_NEAR(late.getComponent<Rigidbody2D>()->velocity().length(), 0, 1e-3);
}

TEST_F(ReactiveTest, AutoDestroyAfterItsDelay) {
  GameObject& o = world().createObject("Smoke");
  o.addComponent<AutoDestroy>().delay = 1;
  Ref<GameObject> smoke = &o;
  seconds(0.9);
  EXPECT_TRUE(smoke);
  seconds(0.2);
  EXPECT_FALSE(smoke);
}

TEST_F(ReactiveTest, SheepRunsOffWhenHitTheWayItFaces) {
  for (float mirror : {1.0f, -1.0f}) {
    SCOPED_TRACE(mirror);
    GameObject& o = world().createObject("Sheep");
    o.setActive(false);  // the animator reads its parameters when it wakes
    o.transform().setLocalScale({mirror, 1, 1});
    auto& animator = o.addComponent<Animator>();
    AnimatorParameter run;
    run.name = "Run";
    animator.parameters = {run};
    GameObject& hint = world().createObject("Hint");
    auto& sheep = o.addComponent<Sheep>();
    sheep.Tutorial = &hint;
    sheep.soundSheep = {"baa"};
    o.setActive(true);
    frames(3);
    EXPECT_EQ(hint.transform().localScale(), Vec3(mirror, 1, 1));
    EXPECT_FLOAT_EQ(o.transform().position().x, 0);  // stands until hit
    o.sendMessage("Damage");
    EXPECT_TRUE(animator.getBool("Run"));
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_THAT(SoundRecord::played, Contains("baa"));
    frames(10);
    // Each frame moves the sheep 0.1 against the sign of its x scale: after ten frames it stands
    // at -1 for scale 1 and at +1 for scale -1.
    EXPECT_NEAR(o.transform().position().x, -mirror * 0.1f * 10, 1e-4);
    world().destroySceneObjects();
    frames();
  }
}

TEST_F(ReactiveTest, TeleportPadMovesTheBowOnce) {
  BowManager& b = armedBow();
  GameObject& pad = triggerCircle("Pad", {5, 0.2f}, 0.6f);
  pad.setTag("Teleport");
  pad.setActive(false);
  auto& animator = pad.addComponent<Animator>();
  AnimatorParameter trigger;
  trigger.name = "Effect";
  trigger.trigger = true;
  animator.parameters = {trigger};
  AnimatorState idle, effect;
  idle.name = "idle";
  effect.name = "effect";
  animator.states = {idle, effect};
  AnimatorTransition hit;
  hit.from = "idle";
  hit.to = "effect";
  hit.when = {{"Effect", true}};
  animator.transitions = {hit};
  auto& teleport = pad.addComponent<ArrowTeleport>();
  teleport.soundTeleport = {"zap"};
  pad.setActive(true);
  frames();
  // The test does not assign Bow; the pad finds it by itself once it is active.
  EXPECT_TRUE(teleport.Bow == &b);
  shootRight();
  seconds(0.5);
  EXPECT_NEAR(distance(b.transform().position(), Vec3(5, 0.2f, 0)), 0, 1e-4);
  // Switching off the collider is what makes the pad work once: a later arrow can no longer
  // trigger it.
  EXPECT_FALSE(pad.getComponent<CircleCollider2D>()->enabled());
  EXPECT_THAT(SoundRecord::played, Contains("zap"));
  EXPECT_EQ(animator.currentState(), "effect");
  // Back at the start, a second arrow through the used pad leaves the bow where it is.
  b.transform().setPosition({0, 0, 0});
  seconds(0.3);
  shootRight();
  seconds(0.5);
  EXPECT_NEAR(distance(b.transform().position(), Vec3(0, 0, 0)), 0, 1e-4);
}

TEST_F(ReactiveTest, ButtonSlidesAShareOfTheRemainingWayEachFrame) {
  GameObject& button = triggerCircle("Button", {0, 0}, 0.5f);
  GameObject& buttonEnd = marker("ButtonEnd", {0, -1, 0});
  GameObject& group = marker("Bottles", {2, 0, 0});
  GameObject& groupEnd = marker("BottlesEnd", {6, 0, 0});
  auto& slide = button.addComponent<triggerbutton>();
  slide.trigger = &button;
  slide.triggerendpos = &buttonEnd;
  slide.bottles = &group;
  slide.bottlesendpos = &groupEnd;
  // Half the remaining way per frame: the group goes from 2 to 4, 5, 5.5 and so on, closing in on
  // 6 without passing it. After 40 frames the rest is far below the tolerance.
  slide.speeda = 0.5f;
  freeBody("Rock", {-2, 0}, {10, 0});  // not an arrow: nothing happens
  seconds(0.5);
  EXPECT_FALSE(slide.move);
  freeBody("Arrow", {-2, 0}, {10, 0}, "Player");
  while (!slide.move && Time::frameCount() < 200) frames();
  ASSERT_TRUE(slide.move);
  float x = group.transform().position().x;
  frames();
  EXPECT_NEAR(group.transform().position().x, x + (6 - x) * 0.5f, 1e-4);
  frames(40);
  EXPECT_LE(group.transform().position().x, 6);
  EXPECT_GE(button.transform().position().y, -1);
  EXPECT_NEAR(button.transform().position().y, -1, 1e-3);
}

TEST_F(ReactiveTest, SwitchesAndTimers) {
  GameObject& area = triggerCircle("Area", {0, 0}, 0.5f);
  auto& on = area.addComponent<activateontrigger>();
  GameObject& a = world().createObject("A");
  GameObject& b = world().createObject("B");
  GameObject& c = world().createObject("C");
  a.setActive(false);
  b.setActive(false);
  on.a1 = &a;
  on.a2 = &b;
  // c starts active and is the odd one out: the trigger turns a1 and a2 on but a3 off.
  on.a3 = &c;
  GameObject& timed = world().createObject("Timed");
  auto& timer = timed.addComponent<Activatescript>();
  GameObject& later = world().createObject("Later");
  later.setActive(false);
  timer.timerset = 1;
  timer.activefor = {&later};
  freeBody("Anything", {-2, 0}, {10, 0});
  seconds(0.5);
  EXPECT_TRUE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(c.activeSelf());
  EXPECT_FALSE(later.activeSelf());
  seconds(0.6);
  EXPECT_TRUE(later.activeSelf());
  later.setActive(false);  // held on from then on
  frames();
  EXPECT_TRUE(later.activeSelf());
}

TEST_F(ReactiveTest, BoxGoesTwoSecondsAfterItsFirstGroundTouch) {
  ground(-2);
  GameObject& box = freeBody("Box", {0, 0});
  box.getComponent<Rigidbody2D>()->setGravityScale(1);
  // The bounce produces several ground contacts, which shows that only the first starts the
  // countdown; if each restarted it, the box would outlive the last check.
  box.getComponent<BoxCollider2D>()->setBounciness(0.6f);
  auto& d = box.addComponent<BoxDestroy>();
  Ref<GameObject> alive = &box;
  int frame = 0;
  while (!d.isInvoking("destritBox") && frame++ < 200) frames();
  ASSERT_TRUE(d.isInvoking("destritBox"));
  seconds(1.9);  // bouncing and touching again meanwhile
  EXPECT_TRUE(alive);
  seconds(0.2);
  EXPECT_FALSE(alive);
}

TEST_F(ReactiveTest, OnlyArrowsKnockOutAStrikableBox) {
  for (const char* tag : {"Untagged", "Player"}) {
    SCOPED_TRACE(tag);
    GameObject& target = wall("Target", {0, 0}, {1, 1});
    target.addComponent<DESTROYONCOLLISION>();
    Ref<GameObject> alive = &target;
    freeBody("Striker", {-2, 0}, {10, 0}, tag);
    seconds(0.4);
    EXPECT_EQ(bool(alive), std::string(tag) != "Player");
    world().destroySceneObjects();
    frames();
  }
}

}  // namespace
}  // namespace vt::rope::test
