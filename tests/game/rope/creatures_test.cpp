// Birds patrol and drop when struck; hanging bottles shatter only on the ground.

#include <gmock/gmock.h>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "src/rope/bird.h"
#include "src/rope/sound_bridge.h"
#include "src/rope/victim_bottle.h"
#include "tests/game/rope/rope_fixture.h"

namespace vt::rope::test {
namespace {

// The birds are weightless until they are struck, while the bottles fall from the start.
class CreaturesTest : public RopeTest {
 protected:
  // The bird starts on its first point, and the two points are separate objects, so they don't
  // move along with it.
  gibbet::Bird& bird(float fromX, float toX, float y, float speed) {
    GameObject& a = world().createObject("BirdFrom");
    a.transform().setPosition({fromX, y});
    GameObject& b = world().createObject("BirdTo");
    b.transform().setPosition({toX, y});
    GameObject& o = world().createObject("Bird");
    o.transform().setPosition({fromX, y});
    auto& body = o.addComponent<Rigidbody2D>();
    body.setGravityScale(0);
    o.addComponent<CircleCollider2D>().setRadius(0.3f);
    auto& bird = o.addComponent<gibbet::Bird>();
    bird.pos1 = &a;
    bird.pos2 = &b;
    bird.speed = speed;
    return bird;
  }
  VictimBottle& bottle(Vec2 at) {
    GameObject& o = world().createObject("bottle");
    o.transform().setPosition(at);
    o.addComponent<Rigidbody2D>();
    o.addComponent<BoxCollider2D>().setSize({0.35f, 1.1f});
    auto& b = o.addComponent<VictimBottle>();
    b.bottleBreakSound = {"bottle_break"};
    return b;
  }
};

// At speed 2 the bird is halfway after 0.5 s and at the right end after 1 s. The check at 1.1 s
// finds it turned, and the sign of its x scale shows which way it faces.
TEST_F(CreaturesTest, BirdPatrolsBetweenItsPointsFacingItsWay) {
  gibbet::Bird& b = bird(0, 2, 1, 2);
  seconds(0.5);
  EXPECT_NEAR(b.transform().position().x, 1, 0.05f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1);
  seconds(0.6);  // reached the right end and turned
  EXPECT_FALSE(b.MoveRight);
  seconds(0.2);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, -1);
  EXPECT_LT(b.transform().position().x, 2);
  EXPECT_NEAR(b.transform().position().y, 1, 1e-4);
}

// The hit takes effect in two steps: the collider goes off at once, so nothing can strike the bird
// again, and gravity comes on 0.1 s later.
TEST_F(CreaturesTest, StruckBirdStopsThenFallsAfterATenthOfASecond) {
  gibbet::Bird& b = bird(0, 4, 1, 2);
  frames(3);
  b.gameObject().sendMessage("Damage");
  EXPECT_TRUE(b.isDead);
  EXPECT_FALSE(b.getComponent<CircleCollider2D>()->enabled());
  float x = b.transform().position().x;
  frames(3);  // 0.05 s: not yet falling
  EXPECT_FLOAT_EQ(b.getComponent<Rigidbody2D>()->gravityScale(), 0);
  seconds(0.1);
  EXPECT_FLOAT_EQ(b.getComponent<Rigidbody2D>()->gravityScale(), 1);
  EXPECT_FALSE(b.enabled());
  seconds(0.5);
  EXPECT_LT(b.transform().position().y, 0);
  // An unchanged x shows that the patrol stopped at the hit and the bird fell straight down.
  EXPECT_NEAR(b.transform().position().x, x, 0.05f);
}

// Both bottles drop from the same height onto walls of the same size, so only the "ground" tag can
// make the difference.
TEST_F(CreaturesTest, BottleShattersOnTheGroundOnly) {
  wall("Crate", {0, 0}, {2, 0.5f});
  wall("Ground", {5, 0}, {2, 0.5f}, "ground");
  VictimBottle& onCrate = bottle({0, 1.5f});
  VictimBottle& onGround = bottle({5, 1.5f});
  // The bottle's object is destroyed when it shatters, so the test watches it through a Ref and
  // doesn't touch onGround afterwards.
  Ref<GameObject> groundOne = &onGround.gameObject();
  seconds(1.0);
  EXPECT_FALSE(onCrate.shattered);
  EXPECT_TRUE(onCrate.gameObject().activeInHierarchy());
  EXPECT_FALSE(groundOne);  // replaced by its fragments
  EXPECT_THAT(world().findGameObjectsWithTag("pig"), ::testing::Not(::testing::IsEmpty()));
  // Exactly one sound: the bottle that landed on the crate must stay silent.
  EXPECT_THAT(SoundRecord::played, ::testing::ElementsAre("bottle_break"));
}

}  // namespace
}  // namespace vt::rope::test
