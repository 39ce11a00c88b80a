// Arrows: rope cuts (once per held object, also from the bow), solid hits, victims' bodies,
// the look-ahead faces and the tag rules.

#include <gmock/gmock.h>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "src/rope/arrow.h"
#include "src/rope/levels_handler.h"
#include "src/rope/sound_bridge.h"
#include "tests/game/rope/rope_fixture.h"

namespace vt::rope::test {
namespace {

using gibbet::GameManager;

// Counts the messages its object receives.
class MessageLog : public Component {
 public:
  void Damage() { ++damages; }
  void Rescued() { ++rescues; }
  int damages = 0, rescues = 0;
};

class ArrowTest : public RopeTest {
 protected:
  ArrowTest() {
    registerType<MessageLog>("TestMessageLog", [](TypeBuilder<MessageLog>& t) {
      t.operation("Damage", &MessageLog::Damage).operation("Rescued", &MessageLog::Rescued);
    });
  }
  // A round and a bow at the origin aiming right; returns the arrow on the bow.
  Arrow& armed(int arrows = 5) {
    round(arrows, 1);
    bow_ = &bow();
    frames();
    return *bow_->arrow->getComponent<Arrow>();
  }
  // A full-strength shot to the right (drag 0.2).
  void shootRight() { dragAndRelease({0.7f, 0.5f}, {0.5f, 0.5f}); }
  // A plain holder (no victim) with a MessageLog and one rope segment at x.
  GameObject& heldThing(const std::string& name, float x, float y = 2) {
    GameObject& holder = world().createObject(name);
    holder.transform().setPosition({x, y - 2.5f});
    holder.addComponent<MessageLog>();
    rope(holder, {x, y}, 2);
    return holder;
  }
  BowManager* bow_ = nullptr;
};

TEST_F(ArrowTest, RopesOfOneHolderAreCutOnceAndOfTwoHoldersBoth) {
  armed();
  GameObject& a = heldThing("A", 6, 1);
  rope(a, {7, 1}, 2);  // a second rope of the same holder, further along
  GameObject& b = heldThing("B", 9, 1);
  shootRight();
  seconds(1.0);
  EXPECT_EQ(a.getComponent<MessageLog>()->rescues, 1);
  EXPECT_EQ(b.getComponent<MessageLog>()->rescues, 1);
  int cut = 0, held = 0;
  for (GameObject* o : world().findGameObjectsWithTag("Rope"))
    (o->getComponent<HingeJoint2D>()->enabled() ? held : cut)++;
  EXPECT_EQ(cut, 2);   // A's first rope and B's rope
  EXPECT_EQ(held, 1);  // A's second rope keeps its hinge
}

TEST_F(ArrowTest, ARopeCrossingTheArrowOnTheBowIsCut) {
  Arrow& onBow = armed();
  GameObject& holder = heldThing("Holder", 0.5f, 1.5f);  // its rope crosses the nocked arrow
  frames(3);
  EXPECT_FALSE(onBow.isFiring);
  EXPECT_EQ(holder.getComponent<MessageLog>()->rescues, 1);
  EXPECT_EQ(onBow.GirlID, Arrow::identityOf(holder));
}

TEST_F(ArrowTest, WallHitDamagesFreezesAndHidesAfterOneSecond) {
  Arrow& arrow = armed(1);
  GameObject& w = wall("Wall", {6, 0}, {1, 6});
  w.addComponent<MessageLog>();
  shootRight();
  int framesToHit = 0;
  while (arrow.isFiring && framesToHit++ < 120) frames();
  ASSERT_FALSE(arrow.isFiring);
  EXPECT_EQ(w.getComponent<MessageLog>()->damages, 1);
  auto* body = arrow.getComponent<Rigidbody2D>();
  EXPECT_FALSE(body->simulated());
  EXPECT_FALSE(arrow.getComponent<BoxCollider2D>()->enabled());
  EXPECT_EQ(arrow.transform().parent(), nullptr);  // a static wall: not attached
  EXPECT_THAT(SoundRecord::played, ::testing::Contains("thud"));
  Vec3 stuckAt = arrow.transform().position();
  seconds(0.9);
  EXPECT_TRUE(arrow.gameObject().activeSelf());
  EXPECT_NEAR(distance(arrow.transform().position(), stuckAt), 0, 1e-4);
  seconds(0.2);
  EXPECT_FALSE(arrow.gameObject().activeSelf());
  EXPECT_FALSE(arrow.gameObject().isDestroyed());
}

TEST_F(ArrowTest, PassesThroughAVictimsBodyWithItsColliderOff) {
  Arrow& arrow = armed(1);
  GameObject& girl = wall("GirlBody", {5, 0}, {1, 3}, "Girl");
  girl.addComponent<MessageLog>();
  GameObject& far = wall("FarWall", {14, 0}, {1, 6});
  far.addComponent<MessageLog>();
  shootRight();
  seconds(0.6);
  EXPECT_EQ(girl.getComponent<MessageLog>()->damages, 0);
  EXPECT_FALSE(arrow.getComponent<BoxCollider2D>()->enabled());
  EXPECT_GT(arrow.transform().position().x, 7);  // kept flying past the body
  EXPECT_TRUE(arrow.getComponent<Rigidbody2D>()->simulated());
  EXPECT_EQ(far.getComponent<MessageLog>()->damages, 0);  // no longer collides
}

TEST_F(ArrowTest, AnimalAndPlayerBodiesDoNotStopTheArrow) {
  struct Case {
    const char* tag;
    int level;
    bool colliderAfter;
  };
  for (Case c : {Case{"Animal", 3, false}, Case{"Player", 3, false}, Case{"Animal", 49, true}}) {
    SCOPED_TRACE(std::string(c.tag) + " level " + std::to_string(c.level));
    LevelsHandler_Gibbet::level = c.level;
    Arrow& arrow = armed(2);
    GameObject& body = wall("Body", {5, 0}, {1, 3}, c.tag);
    body.addComponent<MessageLog>();
    shootRight();
    seconds(0.4);
    EXPECT_EQ(body.getComponent<MessageLog>()->damages, 0);
    EXPECT_FALSE(arrow.isFiring);
    EXPECT_TRUE(arrow.getComponent<Rigidbody2D>()->simulated());
    EXPECT_EQ(arrow.getComponent<BoxCollider2D>()->enabled(), c.colliderAfter);
    world().destroySceneObjects();
    frames();
    resetRopeStatics();
  }
}

TEST_F(ArrowTest, TriggerAreasGetDamageAndATeleportRemovesTheArrow) {
  Arrow& arrow = armed(1);
  GameObject& pad = wall("Pad", {5, 0}, {0.5f, 3}, "Teleport");
  pad.getComponent<BoxCollider2D>()->setTrigger(true);
  pad.addComponent<MessageLog>();
  Ref<GameObject> arrowObject = &arrow.gameObject();
  shootRight();
  seconds(0.5);
  EXPECT_EQ(pad.getComponent<MessageLog>()->damages, 1);
  EXPECT_FALSE(arrowObject);
}

TEST_F(ArrowTest, OutOfArrowCheckRunsAtTheImpactUnlessTheRoundIsWon) {
  armed(1);
  wall("Wall", {6, 0}, {1, 6});
  shootRight();
  seconds(0.5);
  ASSERT_EQ(analytics->events.size(), 2u);  // the level-1 shot, then the failure report
  EXPECT_EQ(analytics->events[1].name, "1-NGameFailed");
  EXPECT_EQ(analytics->events[1].entries.at("Game Failed"), "1");
}

TEST_F(ArrowTest, AimingAtARopeScaresItsVictimUntilThreeSecondsPass) {
  armed();
  Victim& victim = hangingVictim("Girl", {2.8f, -1.5f}, 2);  // rope segment at x 2.8
  GameObject& face = world().createObject("Face", &victim.gameObject());
  victim._animator = &face.addComponent<FaceAnimator>();
  frames(2);
  EXPECT_TRUE(victim._animator->scary);
  EXPECT_FALSE(victim._animator->angry);
  seconds(3.0);
  EXPECT_FALSE(victim._animator->scary);
  EXPECT_TRUE(victim._animator->angry);
}

}  // namespace
}  // namespace vt::rope::test
