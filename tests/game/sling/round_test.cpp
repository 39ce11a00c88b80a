// The round's end-of-throw path, result checks, extra-ball offer and star display, on a small
// round built in code (panels as plain objects).

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/sling/ad_statics.h"
#include "src/sling/bird.h"
#include "src/sling/camera_rig.h"
#include "src/sling/game_manager.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_shot.h"
#include "tests/game/sling/sling_fixture.h"

namespace vt::sling::testing {
namespace {

// Drives the round by setting the Global counters and calling GameManager directly, so no ball has
// to hit a bottle. build must run before the other helpers. A test that builds again first
// destroys the scene objects and clears stars and pigs, because build appends to both lists and
// their old pointers no longer hold.
class RoundTest : public SlingTest {
 protected:
  // Starts inactive, so that activeSelf later tells whether the round has opened the panel.
  GameObject& panel(const char* name) {
    GameObject& o = engine.world().createObject(name);
    o.setActive(false);
    return o;
  }

  // A round of `level` with `balls` balls (plus the reserved one) and `bottles` bottles.
  GameManager& build(int level, int target, int balls, int bottles) {
    World& w = engine.world();
    GameObject& cam = w.createObject("Main Camera");
    cam.setTag("MainCamera");
    follow = &cam.addComponent<CameraFollow>();
    GameObject& slingObj = w.createObject("Slingshot");
    GameObject& wait = w.createObject("Wait", &slingObj);
    wait.transform().setPosition({0, 0, 0});
    sling = &slingObj.addComponent<SlingShot>();
    sling->birdWaitPosition = &wait;
    sling->throwSpeed = 7;
    // Runs one pass more than balls, and the extra pass makes the reserved ball: with balls = 3
    // the names are Ball_1, Ball_2, Ball_3 and Ball_Reward.
    for (int i = 0; i <= balls; ++i) {
      GameObject& ball =
          w.createObject(i == balls ? "Ball_Reward" : "Ball_" + std::to_string(i + 1));
      ball.setTag("Bird");
      ball.transform().setPosition({-2.0f - float(i), -3, 0});
      ball.addComponent<Rigidbody2D>();
      ball.addComponent<CircleCollider2D>();
      ball.addComponent<Bird>();
    }
    for (int i = 0; i < bottles; ++i) {
      GameObject& bottle = w.createObject("Bottle_" + std::to_string(i + 1));
      bottle.setTag("Pig");
      // Static bodies at height 100 neither fall nor come near the balls at height -3, so a bottle
      // counts as landed only when a test says so.
      bottle.transform().setPosition({10.0f + float(i), 100, 0});
      bottle.addComponent<Rigidbody2D>().setBodyType(BodyType2D::Static);
      pigs.push_back(&bottle);
    }
    cleared = &panel("LevelCleared");
    failed = &panel("LevelFailed");
    offer = &panel("ExtraBall");
    GameObject& rewardText = w.createObject("RewardText", offer);
    rewardText.setTag("rewardTxt");
    for (int i = 0; i < 3; ++i) {
      GameObject& star = w.createObject("Star" + std::to_string(i + 1), cleared);
      star.setActive(false);
      stars.push_back(&star);
    }
    GameObject& gmObj = w.createObject("GameManager");
    // Kept inactive while the fields are filled in, so that the activation below finds the whole
    // round already wired.
    gmObj.setActive(false);
    GameManager& gm = gmObj.addComponent<GameManager>();
    gm.target = target;
    gm.currentLevel = level;
    gm.slingShot = sling;
    gm.cameraFollow = follow;
    gm.gameOverPanel = cleared;
    gm.gameFailed = failed;
    gm.rewardCanvas = offer;
    gm.blackBg = &panel("BlackBg");
    gm.star0 = &panel("NoStar");
    gm.star1 = &panel("Star1Graphic");
    gm.star2 = &panel("Star2Graphic");
    gm.star3 = &panel("Star3Graphic");
    for (GameObject* s : stars) gm.stars.emplace_back(s);
    gmObj.setActive(true);
    round = &gm;
    return gm;
  }

  // Runs the round until its first ball sits on the slingshot.
  void startPlaying() {
    // The first frame sends the ball off and the 1.5 s cover its way to the slingshot. A failed
    // ASSERT in a helper leaves only the helper, so the calling test would still run on.
    tick();
    advance(1.5f);
    ASSERT_EQ(GameManager::gameState, GameState::Playing);
  }

  int starsShown() const {
    int n = 0;
    for (GameObject* s : stars) n += s->activeSelf();
    return n;
  }

  // Imitates n landings through the landed count and the landing flag alone. The bottle objects
  // stay where they are.
  void landBottles(int n) {
    for (int i = 0; i < n; ++i) {
      Global::count += 1;
      Global::isBottleCollission = true;
    }
  }

  void removeBottles() {
    for (GameObject* p : pigs) vt::destroy(p);
    pigs.clear();
  }

  // Plain pointers into objects the world owns. After destroySceneObjects they must not be used
  // until build has set them again.
  CameraFollow* follow = nullptr;
  SlingShot* sling = nullptr;
  GameManager* round = nullptr;
  GameObject *cleared = nullptr, *failed = nullptr, *offer = nullptr;
  std::vector<GameObject*> stars, pigs;
};

// Four balls are created, but birds and TotalbirdCount hold three: the reserved ball is kept apart
// in rewardBall and does not count towards the total.
TEST_F(RoundTest, CreationCollectsBallsInNameOrderAndHidesTheReservedOne) {
  GameManager& gm = build(3, 2, 3, 2);
  ASSERT_EQ(gm.birds.size(), 3u);
  EXPECT_EQ(gm.birds[0]->name(), "Ball_1");
  EXPECT_EQ(gm.birds[2]->name(), "Ball_3");
  EXPECT_EQ(gm.rewardBall->name(), "Ball_Reward");
  EXPECT_FALSE(gm.rewardBall->activeSelf());
  // A waiting ball has its collider off; it is switched on once the ball sits on the slingshot.
  EXPECT_FALSE(gm.birds[0]->getComponent<CircleCollider2D>()->enabled());
  EXPECT_EQ(Global::TotalbirdCount, 3);
  EXPECT_EQ(gm.pigs.size(), 2u);
  EXPECT_EQ(GameManager::gameState, GameState::Start);
  EXPECT_FALSE(sling->enabled());
}

TEST_F(RoundTest, FirstFrameBringsTheFirstBallToTheSlingshot) {
  GameManager& gm = build(3, 2, 3, 2);
  tick();
  EXPECT_EQ(GameManager::gameState, GameState::BirdMovingToSlingshot);
  advance(1.5f);
  EXPECT_EQ(GameManager::gameState, GameState::Playing);
  EXPECT_TRUE(sling->enabled());
  EXPECT_EQ(sling->birdToThrow.get(), gm.birds[0].get());
  EXPECT_TRUE(gm.birds[0]->getComponent<CircleCollider2D>()->enabled());
}

// The end-of-throw path saves with the always-3 levels 213 and 135 but shows 3 on 213 and 121.
TEST_F(RoundTest, EndOfThrowSavesAndShowsStarsByLevel) {
  struct Case {
    int level, saved, shown;
  };
  // With all 3 balls thrown, left is 3 - 3 = 0 and the plain rating is 1. Each 3 in this table
  // therefore comes from a level exception, and the mismatches on 135 and 121 show that saving and
  // display follow different lists.
  for (Case c : {Case{135, 3, 1}, Case{121, 1, 3}, Case{213, 3, 3}, Case{5, 1, 1}}) {
    SCOPED_TRACE(c.level);
    engine.world().destroySceneObjects();
    stars.clear();
    pigs.clear();
    GameManager& gm = build(c.level, 1, 3, 1);
    Global::birdCount = 3;  // cleared with the last ball
    landBottles(1);
    // The target of 1 is already met, so the panel opens and the stars are saved within this call,
    // before another frame runs.
    gm.AnimateCameraToStartPosition();
    EXPECT_TRUE(cleared->activeSelf());
    EXPECT_EQ(store_keys::slingLevelStars(c.level).read(), c.saved);
    EXPECT_EQ(starsShown(), c.shown);
    advance(3);
    // The stars tween back to their placed pose.
    EXPECT_EQ(stars[0]->transform().localScale(), Vec3(1, 1, 1));
  }
}

// The last Snow level has no level after it: its end-of-throw clear shows no next-level button.
TEST_F(RoundTest, EndOfThrowShowsTheNextLevelButtonExceptOnTheLastSnowLevel) {
  // Level 35 is the counterpart that must still show the button.
  for (int level : {35, 36}) {
    SCOPED_TRACE(level);
    engine.world().destroySceneObjects();
    stars.clear();
    pigs.clear();
    GameManager& gm = build(level, 1, 3, 1);
    gm.retry = &panel("Retry");
    gm.levelup = &panel("NextLevel");
    gm.retry->setActive(true);
    Global::birdCount = 1;
    landBottles(1);
    gm.AnimateCameraToStartPosition();
    EXPECT_TRUE(cleared->activeSelf());
    EXPECT_EQ(gm.levelup->activeSelf(), level != 36);
  }
}

TEST_F(RoundTest, EarlyCheckFailsAtOnceWithoutALandingSinceTheBallWasPlaced) {
  build(5, 2, 1, 2);
  startPlaying();
  // The only ball is gone and landBottles is not called, so the round stands at 0 of 2 bottles
  // with no landing flagged.
  Global::birdCount = 1;
  round->AnimateCameraToStartPosition();
  advance(0.5f);  // camera home, then 0.1 s
  EXPECT_EQ(GameManager::gameState, GameState::Lost);
  EXPECT_TRUE(failed->activeSelf());
  EXPECT_EQ(bank.count("LevFail"), 1);
  advance(4);
  EXPECT_EQ(bank.count("LevFail"), 1) << "the 3-s check must not stack a second failure";
}

TEST_F(RoundTest, ThreeSecondCheckClearsWhenABottleLandsLate) {
  build(5, 2, 1, 2);
  startPlaying();
  Global::birdCount = 1;
  // Brings the count to 1 of 2 and sets the landing flag. The flag is what keeps the early check
  // from failing the round while another bottle may still be falling.
  landBottles(1);  // a landing during the last throw
  round->AnimateCameraToStartPosition();
  advance(0.5f);
  EXPECT_FALSE(failed->activeSelf()) << "the early check leaves it to the 3-s check";
  landBottles(1);  // the second bottle lands 2 s after the camera is home
  // Runs past the 3-s check, which now finds 2 of 2 bottles. No ball is left, so one star is
  // saved.
  advance(3);
  EXPECT_TRUE(cleared->activeSelf());
  EXPECT_FALSE(failed->activeSelf());
  EXPECT_EQ(store_keys::slingLevelStars(5).read(), 1);
}

TEST_F(RoundTest, ExtraBallOfferOnlyWithinTwoBottlesAndOnce) {
  struct Case {
    int level;
    int missing;
    bool rewardUsed;
    bool offered;
  };
  // 213 and 135 never offer it.
  for (Case c : {Case{4, 2, false, true}, Case{4, 3, false, false}, Case{4, 1, true, false},
                 Case{213, 1, false, false}, Case{135, 1, false, false}}) {
    SCOPED_TRACE(std::to_string(c.level) + ", missing " + std::to_string(c.missing));
    engine.world().destroySceneObjects();
    stars.clear();
    pigs.clear();
    build(c.level, 4, 2, 4);
    AdScript::rewardLoaded = true;
    Global::rewardUsed = c.rewardUsed;
    Global::count = 4 - c.missing;
    // Exactly one of the two panels must open, which is why the failed panel is expected to be the
    // opposite of the offer.
    round->checkResult();
    EXPECT_EQ(offer->activeSelf(), c.offered);
    EXPECT_EQ(failed->activeSelf(), !c.offered);
  }
}

TEST_F(RoundTest, OfferRunningOutShowsTheFailedPanel) {
  build(4, 2, 2, 2);
  AdScript::rewardLoaded = true;
  // Switched on after build, so the event sent when a round is created is not captured here.
  Global::useAnalytics = true;
  // Nothing has landed against a target of 2, which is just close enough for the offer.
  round->checkResult();
  ASSERT_TRUE(offer->activeSelf());
  round->skipRewardVideo();
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_TRUE(failed->activeSelf());
  ASSERT_FALSE(events.empty());
  // The spaces around the name are part of it; the level number travels as the value.
  EXPECT_EQ(events.back().name, " SkipReward ");
  EXPECT_EQ(events.back().value, 4);
}

TEST_F(RoundTest, LevelWithoutBottlesEndsInWon) {
  build(4, 1, 2, 0);
  // One of the two balls is still unused and the target of 1 is not met, yet the round ends in Won
  // instead of bringing the next ball, because the scene holds no bottles.
  Global::birdCount = 1;
  round->AnimateCameraToStartPosition();
  advance(1);
  EXPECT_EQ(GameManager::gameState, GameState::Won);
}

TEST_F(RoundTest, RemainingBallIsBroughtAfterAThrow) {
  build(4, 2, 2, 2);
  startPlaying();
  // Takes the place of a real throw: one of two balls is used and the target is not met, so the
  // round has to go on.
  Global::birdCount = 1;
  round->AnimateCameraToStartPosition();
  // Long enough for the camera to return and the second ball to reach the slingshot.
  advance(2);
  EXPECT_EQ(round->currentBirdIndex, 1);
  EXPECT_EQ(GameManager::gameState, GameState::Playing);
  EXPECT_EQ(sling->birdToThrow.get(), round->birds[1].get());
}

TEST_F(RoundTest, TutorialLevelWaitsUntilTheTutorialWasSeen) {
  build(1, 1, 3, 1);
  // Other levels leave Start on the first frame, so five frames without a change show that level 1
  // is really waiting.
  tick(5);
  EXPECT_EQ(GameManager::gameState, GameState::Start);
  // The flag is looked at again while waiting, so the very next frame starts the round.
  Global::tutorialDisplaye = true;
  tick();
  EXPECT_EQ(GameManager::gameState, GameState::BirdMovingToSlingshot);
}

TEST_F(RoundTest, RewardedExtraBallIsBroughtAndClearsWithOneStar) {
  GameManager& gm = build(6, 2, 1, 2);
  startPlaying();
  Global::birdCount = 1;
  // One of two bottles is down, which is near enough to the target for the offer.
  Global::count = 1;
  AdScript::rewardLoaded = true;
  gm.checkResult();
  ASSERT_TRUE(offer->activeSelf());
  // The ad layer reports the extra-ball video watched to the end.
  AdScript::hideSkipRewardBtn = true;
  // The next frame picks this state up: it closes the offer, marks the round as rewarded and
  // activates the reserved ball.
  GameManager::gameState = GameState::RewardedBall;
  tick();
  EXPECT_TRUE(gm.isReward);
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_TRUE(gm.rewardBall->activeSelf());
  advance(2);
  // From here on the extra ball counts as used, which rules out a second offer in this round.
  EXPECT_TRUE(Global::rewardUsed);
  EXPECT_EQ(GameManager::gameState, GameState::Playing);
  EXPECT_EQ(sling->birdToThrow.get(), gm.rewardBall.get());
  // Thrown and the last bottle lands: left = 1 - 2 = -1.
  sling->ThrowBird(1);
  // The throw uses the reward up: both flags drop, and the camera follows the reserved ball like
  // any other.
  EXPECT_FALSE(gm.isReward);
  EXPECT_FALSE(AdScript::rewardLoaded);
  EXPECT_EQ(follow->birdToFollow.get(), gm.rewardBall.get());
  landBottles(1);
  // The count is now 2 of 2. A left of -1 rates like 0, so the clear earns one star.
  gm.checkResult();
  EXPECT_EQ(store_keys::slingLevelStars(6).read(), 1);
  EXPECT_TRUE(gm.star1->activeSelf());
}

TEST_F(RoundTest, BurstEffectMovesByTheThrownBallIndex) {
  GameManager& gm = build(6, 2, 3, 2);
  GameObject& burst = engine.world().createObject("Burst");
  GameObject& part = engine.world().createObject("Part", &burst);
  burst.addComponent<BirdAnimations>();
  startPlaying();
  ASSERT_EQ(BirdAnimations::Instance, burst.getComponent<BirdAnimations>());
  sling->ThrowBird(1);  // index 0: left where it is
  EXPECT_EQ(part.transform().localPosition(), Vec3(0, 0, 0));
  // Any throw after the first shifts the effect; index 2 puts both the parent and its child at
  // (-2, 2), each in its own local space.
  gm.currentBirdIndex = 2;
  sling->ThrowBird(1);
  EXPECT_EQ(burst.transform().localPosition(), Vec3(-2, 2, 0));
  EXPECT_EQ(part.transform().localPosition(), Vec3(-2, 2, 0));
  // Two entries, matching Burst and its child Part.
  EXPECT_EQ(sling->objs.size(), 2u);
}

TEST_F(RoundTest, AnalyticsOnlyWhileEnabled) {
  build(4, 2, 2, 2);
  // The first build runs with analytics off and must send nothing, so the single event counted
  // later belongs to the second build.
  EXPECT_TRUE(events.empty());
  engine.world().destroySceneObjects();
  Global::useAnalytics = true;
  stars.clear();
  pigs.clear();
  build(4, 2, 2, 2);
  ASSERT_EQ(events.size(), 1u);
  // The N is the code of the Forest world, to which level 4 belongs. The trailing space is part of
  // the name.
  EXPECT_EQ(events[0].name, "N 2 ");
  EXPECT_EQ(events[0].key, "LEVEL");
  EXPECT_EQ(events[0].value, 4);
}

}  // namespace
}  // namespace vt::sling::testing
