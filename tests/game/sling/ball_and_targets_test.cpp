// Ball impact sounds, bottle counting and shattering, clinks, water, block damage.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/sprite_shatter.h"
#include "engine/render/sprite_renderer.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/sling/bird.h"
#include "src/sling/blocks.h"
#include "src/sling/game_manager.h"
#include "src/sling/pig.h"
#include "tests/game/sling/sling_fixture.h"

namespace vt::sling::testing {
namespace {

// Builds balls, bottles, blocks and water in code and passes contacts straight to their collision
// and trigger handlers, so a test decides exactly which hits happen and when. Each object gets its
// tag, body and collider before its script, and the handlers tell their partners apart by tag.
// Results are read from the sounds recorded in the bank, the Global counters, the stored stars,
// the two panels and whether an object is gone. Global is static, so SetUp gives the round's
// target, level and ball count fresh values, and tests that loop over cases reset what they
// change.
class TargetsTest : public SlingTest {
 protected:
  GameObject& tagged(const char* name, const char* tag) {
    GameObject& o = engine.world().createObject(name);
    o.setTag(tag);
    return o;
  }

  // A contact as the physics layer reports it, seen from `receiver`.
  Collision2D contactWith(GameObject& other) {
    Collision2D c;
    c.gameObject = &other;
    // Null for an object without a body, such as the walls and the ground in these tests.
    c.otherRigidbody = other.getComponent<Rigidbody2D>();
    return c;
  }

  // Gravity is off so the speed stays as given, and y = 100 keeps the ball clear of the bottles at
  // y = 50. The velocity is set after OnThrow, so it is the one in force when the test's contacts
  // arrive.
  Bird& thrownBall(Vec2 velocity, float x = 0) {
    GameObject& b = tagged("Ball", "Bird");
    b.transform().setPosition({x, 100, 0});
    b.addComponent<Rigidbody2D>().setGravityScale(0);
    b.addComponent<CircleCollider2D>();
    Bird& bird = b.addComponent<Bird>();
    bird.OnThrow();
    b.getComponent<Rigidbody2D>()->setVelocity(velocity);
    return bird;
  }

  Pig& bottle(const char* name = "Bottle") {
    GameObject& o = tagged(name, "Pig");
    o.transform().setPosition({0, 50, 0});
    // A static body stays where it is, so the only contacts a bottle gets are those the test hands
    // over.
    o.addComponent<Rigidbody2D>().setBodyType(BodyType2D::Static);
    o.addComponent<BoxCollider2D>();
    auto& shatter = o.addComponent<SpriteShatter>();
    // Fragments carry the lower-case tag, unlike the bottle's own "Pig". The tests tell shards
    // from whole bottles by it.
    shatter.fragmentTag = "pig";
    Pig& pig = o.addComponent<Pig>();
    pig.gameOverPanel = cleared;
    pig.star0 = &panel("NoStar");
    return pig;
  }

  // Starts hidden, so finding it active later means the game has shown it.
  GameObject& panel(const char* name) {
    GameObject& o = engine.world().createObject(name);
    o.setActive(false);
    return o;
  }

  void SetUp() override {
    cleared = &panel("LevelCleared");
    failed = &panel("LevelFailed");
    // A static pointer to a panel in this test's world, so every test has to set it again.
    GameManager::gameFailed2 = failed;
    Global::target = 3;
    Global::currentLevel = 7;
    Global::TotalbirdCount = 3;
  }

  GameObject* cleared = nullptr;
  GameObject* failed = nullptr;
};

TEST_F(TargetsTest, WallImpactsSetPitchAndVolumeAndStopAfterFour) {
  Bird& bird = thrownBall({3, 0});
  GameObject& wall = tagged("Wall", "Untagged");
  // All five hits come without a tick between them, so the limit on sounds is one of number, not
  // of time.
  for (int i = 0; i < 5; ++i) bird.OnCollisionEnter2D(contactWith(wall));
  ASSERT_EQ(bank.count("GroundTap"), 4);
  EXPECT_NEAR(bank.played[0].pitch, 30, 1e-3);
  EXPECT_NEAR(bank.played[0].volume, 0.9f, 1e-4);
  // The counter goes on past the last sound: four taps are heard, five hits are counted.
  EXPECT_EQ(bird.ballCollsionCount, 5);
  EXPECT_FALSE(bird.isfire);
}

TEST_F(TargetsTest, GroundImpactsStopAfterSixAndNeedMoreThanOnePointFive) {
  Bird& bird = thrownBall({2, 0});
  GameObject& ground = tagged("Ground", "ground");
  for (int i = 0; i < 7; ++i) bird.OnCollisionEnter2D(contactWith(ground));
  EXPECT_EQ(bank.count("WoodTap"), 6);
  // Exactly 1.5 stays silent, as the speed has to be above the limit.
  Bird& slow = thrownBall({1.5f, 0});
  slow.OnCollisionEnter2D(contactWith(ground));
  EXPECT_EQ(bank.count("WoodTap"), 6);
}

TEST_F(TargetsTest, NoBallSoundOutsideTheBand) {
  Bird& bird = thrownBall({3, 0}, 26);
  bird.OnCollisionEnter2D(contactWith(tagged("Wall", "Untagged")));
  EXPECT_TRUE(bank.played.empty());
  // An impact outside the band is not counted either, so it uses up none of the ball's sounds.
  EXPECT_EQ(bird.ballCollsionCount, 0);
}

TEST_F(TargetsTest, RestingBallIsRemovedTwoSecondsAfterItStops) {
  Bird& bird = thrownBall({0, 0});
  // The Ref turns false once the object is gone, whereas the plain reference must not be used
  // after that.
  Ref<GameObject> ball(&bird.gameObject());
  // The two checks, at 1.9 s and 2.1 s, enclose the two-second limit.
  advance(1.9f);
  EXPECT_TRUE(ball);
  advance(0.2f);
  EXPECT_FALSE(ball);
}

TEST_F(TargetsTest, MovingBallIsRemovedAfterItsFlightTime) {
  Bird& bird = thrownBall({0.5f, 0});
  Ref<GameObject> ball(&bird.gameObject());
  // The ball is still there at 6.9 s, long after a resting one would have gone, so a speed of 0.5
  // counts as moving. Removal falls between 6.9 s and 7.1 s.
  advance(6.9f);
  EXPECT_TRUE(ball);
  advance(0.2f);
  EXPECT_FALSE(ball);
}

TEST_F(TargetsTest, BouncingBottleCountsOnceAndShattersOnceHalfASecondLater) {
  Pig& pig = bottle();
  Ref<GameObject> obj(&pig.gameObject());
  GameObject& ground = tagged("Ground", "ground");
  tick();
  // The hits come at 0, 0.1 and 0.2 s. Only the first may count and start the half second.
  for (int i = 0; i < 3; ++i) {
    pig.OnCollisionEnter2D(contactWith(ground));
    advance(0.1f);
  }
  EXPECT_EQ(Global::count, 1);
  EXPECT_TRUE(Global::isBottleCollission);
  EXPECT_TRUE(obj);
  // Now at 0.6 s. Had the hit at 0.2 s restarted the delay, the bottle would stand until 0.7 s and
  // the next check would fail.
  advance(0.3f);
  EXPECT_FALSE(obj);
  EXPECT_EQ(Global::brokenBotList.size(), 1u);
  // The fragments stay in the world under the tag given to the shatter component.
  EXPECT_FALSE(engine.world().findGameObjectsWithTag("pig").empty());
}

TEST_F(TargetsTest, BottleReachingTheTargetClearsOnceAndAFourthChangesNothing) {
  GameObject& ground = tagged("Ground", "ground");
  std::vector<Pig*> pigs;
  for (const char* n : {"B1", "B2", "B3", "B4"}) pigs.push_back(&bottle(n));
  tick();
  Global::birdCount = 2;  // cleared by the second of three balls
  // Three bottles bring the count from 0 to the target of 3, which shows the panel within the last
  // call.
  for (int i = 0; i < 3; ++i) pigs[size_t(i)]->OnCollisionEnter2D(contactWith(ground));
  EXPECT_TRUE(cleared->activeSelf());
  EXPECT_EQ(bank.count("LevClear"), 1);
  EXPECT_EQ(store_keys::slingLevelStars(7).read(), 2);
  // The late bottle still raises the count to 4, but the clear is tied to reaching the target and
  // is not repeated.
  pigs[3]->OnCollisionEnter2D(contactWith(ground));
  EXPECT_EQ(Global::count, 4);
  EXPECT_EQ(bank.count("LevClear"), 1);
  EXPECT_EQ(store_keys::slingLevelStars(7).read(), 2);
}

TEST_F(TargetsTest, ClinksOnlyAfterTwoSecondsAndAtMostFour) {
  Pig& pig = bottle();
  GameObject& shard = tagged("Shard", "pig");
  tick();
  // The bottle is only a frame old, so this contact makes no sound. It also takes nothing from the
  // four clinks allowed later.
  pig.OnCollisionEnter2D(contactWith(shard));
  EXPECT_EQ(bank.count("bottleBottle"), 0);
  advance(2.1f);
  for (int i = 0; i < 6; ++i) pig.OnCollisionEnter2D(contactWith(shard));
  EXPECT_EQ(bank.count("bottleBottle"), 4);
  EXPECT_FLOAT_EQ(bank.played.back().volume, 2);
}

TEST_F(TargetsTest, WaterFailsTheLevelAtOnceWithBallsLeft) {
  Pig& pig = bottle();
  GameObject& water = tagged("Water", "water");
  auto& area = water.addComponent<BoxCollider2D>();
  area.setTrigger(true);
  tick();
  // One of three balls is used, so the failure cannot come from running out of balls.
  Global::birdCount = 1;
  pig.OnTriggerEnter2D(area);
  EXPECT_TRUE(failed->activeSelf());
  EXPECT_EQ(bank.count("LevFail"), 1);
  // A second entry finds the level already failed and must not play the jingle again.
  pig.OnTriggerEnter2D(area);
  EXPECT_EQ(bank.count("LevFail"), 1);
  EXPECT_EQ(GameManager::gameState, GameState::Start) << "the round's state is not changed";
}

TEST_F(TargetsTest, WaterAfterTheClearLeavesTheClearStanding) {
  struct Case {
    const char* what;
    bool clearedShown;
    int count;
  };
  // Either sign of a clear is enough to block the failure. The first case shows the panel with the
  // count at 1 of 3, the second has 3 of 3 with the panel hidden.
  for (Case c : {Case{"cleared panel showing", true, 1}, Case{"target reached", false, 3}}) {
    SCOPED_TRACE(c.what);
    failed->setActive(false);
    cleared->setActive(c.clearedShown);
    Global::target = 3;
    Global::count = c.count;
    Pig& pig = bottle();
    GameObject& water = tagged("Water", "water");
    auto& area = water.addComponent<BoxCollider2D>();
    area.setTrigger(true);
    tick();
    // The bank keeps its sounds from case to case, so the check compares with the number before
    // the contact.
    int failJingles = bank.count("LevFail");
    pig.OnTriggerEnter2D(area);
    EXPECT_FALSE(failed->activeSelf());
    EXPECT_EQ(bank.count("LevFail"), failJingles);
  }
}

TEST_F(TargetsTest, BlockDamageIsTheHitterSpeedTimesTen) {
  struct Case {
    float speed;
    bool destroyed;
    float health;
  };
  // A block starts with 70 health: 7.5 * 10 = 75 leaves -5 and destroys it, 1 * 10 leaves 60.
  for (Case c : {Case{7.5f, true, -5}, Case{1, false, 60}}) {
    GameObject& block = tagged("Block", "Brick");
    Brick& brick = block.addComponent<Brick>();
    GameObject& hitter = tagged("Hitter", "Bird");
    hitter.transform().setPosition({0, 200, 0});
    hitter.addComponent<Rigidbody2D>().setGravityScale(0);
    hitter.addComponent<CircleCollider2D>();
    hitter.getComponent<Rigidbody2D>()->setVelocity({c.speed, 0});
    Ref<GameObject> ref(&block);
    brick.OnCollisionEnter2D(contactWith(hitter));
    EXPECT_NEAR(brick.health, c.health, 1e-3) << c.speed;
    // The block is marked destroyed inside the handler, and with no tick in between it can still
    // be asked.
    EXPECT_EQ(block.isDestroyed(), c.destroyed) << c.speed;
  }
}

// Below half its health a block shows its cracked look; at zero one with a shattering
// component leaves fragments that are cleared with the bottles', one without simply goes.
TEST_F(TargetsTest, BlocksCrackAtHalfHealthAndBreakIntoPieces) {
  // From 30 health, speed 1 leaves 20, above the half mark of 15; speed 2 leaves 10 and shows the
  // cracks; speed 4 leaves -10 and breaks the block.
  struct Case {
    float speed;
    bool shatters;
    const char* sprite;  // shown after the hit, when the block still stands
    bool destroyed;
  };
  for (Case c :
       {Case{1, true, "sling/brick_ice", false}, Case{2, true, "sling/brick_ice_cracked", false},
        Case{4, true, nullptr, true}, Case{4, false, nullptr, true}}) {
    SCOPED_TRACE(std::to_string(c.speed) + (c.shatters ? " with pieces" : " plain"));
    // The list is static, and groups from an earlier case would spoil the size check below.
    Global::brokenBotList.clear();
    GameObject& block = tagged("Block", "Brick");
    block.addComponent<SpriteRenderer>().sprite = Sprite("sling/brick_ice");
    block.addComponent<Rigidbody2D>();
    block.addComponent<BoxCollider2D>().setSize({2, 0.5f});
    if (c.shatters) block.addComponent<SpriteShatter>().pieces = 4;
    Brick& brick = block.addComponent<Brick>();
    // Set before Awake so that 30 counts as full health. Measured against the usual 70, the first
    // case's remaining 20 would already be below half and look cracked.
    brick.health = 30;
    brick.crackedSprite = Sprite("sling/brick_ice_cracked");
    brick.Awake();
    GameObject& hitter = tagged("Hitter", "Bird");
    hitter.transform().setPosition({0, 200, 0});
    hitter.addComponent<Rigidbody2D>().setGravityScale(0);
    hitter.addComponent<CircleCollider2D>();
    hitter.getComponent<Rigidbody2D>()->setVelocity({c.speed, 0});
    brick.OnCollisionEnter2D(contactWith(hitter));
    EXPECT_EQ(block.isDestroyed(), c.destroyed);
    if (c.sprite) {
      EXPECT_EQ(block.getComponent<SpriteRenderer>()->sprite.name, c.sprite);
    }
    // A group is listed only when the block both breaks and has the shattering component; the
    // plain block in the last case leaves nothing.
    EXPECT_EQ(Global::brokenBotList.size(), c.destroyed && c.shatters ? 1u : 0u);
    if (!Global::brokenBotList.empty()) {
      EXPECT_FALSE(FragmentGroup(*Global::brokenBotList.front().get()).fragments().empty());
    }
    // Every case puts its hitter at the same spot, so the old one is removed and a tick run before
    // the next is made.
    vt::destroy(&hitter);
    tick();
  }
}

TEST_F(TargetsTest, BoundsRemoveBallsBottlesAndBlocksOnly) {
  GameObject& bound = tagged("Bound", "Untagged");
  Destroyer& destroyer = bound.addComponent<Destroyer>();
  // The first three tags are the ones the bound removes. The ground has the same collider and
  // differs only in its tag, so the tag alone decides.
  for (const char* tag : {"Bird", "Pig", "Brick", "ground"}) {
    GameObject& o = tagged("Thing", tag);
    auto& c = o.addComponent<BoxCollider2D>();
    destroyer.OnTriggerEnter2D(c);
    EXPECT_EQ(o.isDestroyed(), std::string(tag) != "ground") << tag;
  }
}

}  // namespace
}  // namespace vt::sling::testing
