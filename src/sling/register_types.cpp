/*
 * Publishes the game's components under string names, so that scene files and the reflection
 * helpers can reach their members without knowing the C++ types. Each helper handles one area of
 * the game and describes its types through builder callbacks: fields for stored values, properties
 * where a conversion or setter must run, operations for methods called by name. Static members are
 * registered separately under the class's name. registerSlingTypes ties it together, running the
 * text layer first, then the sound bank, then the helpers. The quoted names are the contract: a
 * C++ member can be renamed freely, while a changed string breaks whatever still uses the old one.
 */
#include "src/sling/register_types.h"
#include "src/sling/controls/register_controls.h"

#include "engine/core/type_builder.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/sprite_shatter.h"
#include "src/sling/ad_statics.h"
#include "src/sling/bird.h"
#include "src/sling/blocks.h"
#include "src/sling/camera_rig.h"
#include "src/sling/game_manager.h"
#include "src/sling/pig.h"
#include "src/sling/round_counters.h"
#include "src/sling/sling_keys.h"
#include "src/sling/sling_shot.h"
#include "src/sling/sling_sound.h"
#include "src/text/register_types.h"

namespace vt::sling {
namespace {

// Describes the round manager twice under one name, first its per-object members and then its
// statics.
void registerRound() {
  registerType<GameManager>("GameManager", [](TypeBuilder<GameManager>& t) {
    using G = GameManager;
    // These are members of one manager object, so a value set here belongs to that instance; the
    // similarly named entries ending in 2 are statics and are registered further down.
    t.field("cameraFollow", &G::cameraFollow)
        .field("isReward", &G::isReward)
        .field("currentBirdIndex", &G::currentBirdIndex)
        .field("gameOverPanel", &G::gameOverPanel)
        .field("gameFailed", &G::gameFailed)
        .field("rewardCanvas", &G::rewardCanvas)
        .field("blackBg", &G::blackBg)
        .field("levelup", &G::levelup)
        .field("menu", &G::menu)
        .field("retry", &G::retry)
        .field("failRetry", &G::failRetry)
        .field("failMenu", &G::failMenu)
        .field("slingShot", &G::slingShot)
        .field("target", &G::target)
        .field("currentLevel", &G::currentLevel)
        .field("bricks", &G::bricks)
        .field("birds", &G::birds)
        .field("pigs", &G::pigs)
        .field("star1", &G::star1)
        .field("star2", &G::star2)
        .field("star3", &G::star3)
        .field("star0", &G::star0)
        .field("pauseBtn", &G::pauseBtn)
        .field("replayBtn", &G::replayBtn)
        .field("tutorAnim", &G::tutorAnim)
        .field("tutorOkBtn", &G::tutorOkBtn)
        .field("blurBG", &G::blurBG)
        .field("rewardBall", &G::rewardBall)
        .field("txt", &G::txt)
        .field("levelNo", &G::levelNo)
        .field("levelNoFail", &G::levelNoFail)
        .field("skipLevelText", &G::skipLevelText)
        .field("gameFailedMsg", &G::gameFailedMsg)
        .field("stars", &G::stars);
    // Operations are looked up by these strings at call time, so a misspelling shows up when the
    // call is made and not when the code is built.
    t.operation("getSkipLevelText", &G::getSkipLevelText)
        .operation("AnimateBirdToSlingshot", &G::AnimateBirdToSlingshot)
        .operation("enableSling", &G::enableSling)
        .operation("BricksBirdsPigsStoppedMoving", &G::BricksBirdsPigsStoppedMoving)
        .operation("AllPigsAreDestroyed", &G::AllPigsAreDestroyed)
        .operation("AnimateCameraToStartPosition", &G::AnimateCameraToStartPosition)
        .operation("checkBottleCollision", &G::checkBottleCollision)
        .operation("SlingShotBirdThrown", &G::SlingShotBirdThrown)
        .operation("checkResult", &G::checkResult)
        .operation("getLevelClearedText", &G::getLevelClearedText)
        .operation("forestWorldCompletedText", &G::forestWorldCompletedText)
        .operation("desertWorldCompletedText", &G::desertWorldCompletedText)
        .operation("snowWorldCompletedText", &G::snowWorldCompletedText)
        .operation("getLevelFailedText", &G::getLevelFailedText)
        .operation("getRewardText", &G::getRewardText)
        .operation("skipRewardVideo", &G::skipRewardVideo)
        .operation("ShowStars", &G::ShowStars);
  });
  registerStatics("GameManager", [](StaticBuilder& s) {
    // Statics take plain addresses, not member pointers, because there is no object to apply them
    // to. Bottles write several of these directly, such as txt2 and blackBg2, which is how they
    // change the panels without holding a manager.
    s.field("gameState", &GameManager::gameState)
        .field("blackBg2", &GameManager::blackBg2)
        .field("levelup2", &GameManager::levelup2)
        .field("menu2", &GameManager::menu2)
        .field("retry2", &GameManager::retry2)
        .field("txt2", &GameManager::txt2)
        .field("gameFailedMsg2", &GameManager::gameFailedMsg2)
        .field("gameFailed2", &GameManager::gameFailed2);
  });
}

// Covers the slingshot and its key control settings, which are a component of their own.
void registerSlingShot() {
  registerType<SlingShot>("SlingShot", [](TypeBuilder<SlingShot>& t) {
    using S = SlingShot;
    // Underscores and spelling are part of the key: "leftOrgin2" and "_dotTemplate" must be
    // written exactly so wherever they are used.
    t.field("slingShootMiddleVector", &S::slingShootMiddleVector)
        .field("pressRest", &S::pressRest)
        .field("slingShootState", &S::slingShootState)
        .field("leftSlingShootOrigin", &S::leftSlingShootOrigin)
        .field("rightSlingShootOrigin", &S::rightSlingShootOrigin)
        .field("leftOrgin2", &S::leftOrgin2)
        .field("slingShootLineRenderer1", &S::slingShootLineRenderer1)
        .field("slingShootLineRenderer2", &S::slingShootLineRenderer2)
        .field("trajectoryLineRenderer", &S::trajectoryLineRenderer)
        .field("slingBeltRenderer", &S::slingBeltRenderer)
        .field("birdToThrow", &S::birdToThrow)
        .field("birdWaitPosition", &S::birdWaitPosition)
        .field("throwSpeed", &S::throwSpeed)
        .field("timeSinceThrown", &S::timeSinceThrown)
        .field("ribbonPullSoundPlayed", &S::ribbonPullSoundPlayed)
        .field("anyWhereDragEnabled", &S::anyWhereDragEnabled)
        .field("startLocation", &S::startLocation)
        .field("segVelocity", &S::segVelocity)
        .field("_interval", &S::_interval)
        .field("oldLine", &S::oldLine)
        .field("scaleDecreaseRate", &S::scaleDecreaseRate)
        .field("_dot", &S::_dot)
        .field("_dotTemplate", &S::_dotTemplate)
        .field("spots", &S::spots)
        .field("created", &S::created)
        .field("objs", &S::objs)
        .field("slingbase", &S::slingbase)
        .field("xOrigin", &S::xOrigin)
        .field("isLeftSide", &S::isLeftSide)
        .field("once", &S::once);
    // The member is a quaternion but is exchanged as three Euler angles. Reading converts with
    // euler() and writing rebuilds the quaternion, so a triple read back may differ from the one
    // written while describing the same rotation.
    t.property<Vec3>(
        "myQuaternion", [](const S& s) { return s.myQuaternion.euler(); },
        [](S& s, const Vec3& e) { s.myQuaternion = Quat::fromEuler(e); });
    // myQuaternion is a property because of its conversion; these are plain methods and need only
    // a name and a pointer.
    t.operation("InitializeBird", &S::InitializeBird)
        .operation("SetSlingshotLinerenderersActive", &S::SetSlingshotLinerenderersActive)
        .operation("DisplaySlingshootLineRenderers", &S::DisplaySlingshootLineRenderers)
        .operation("SetTrajectoryLineRendererActive", &S::SetTrajectoryLineRendererActive)
        .operation("DisplayTrajectoryLineRenderer", &S::DisplayTrajectoryLineRenderer)
        .operation("ClearDots", &S::ClearDots)
        .operation("ThrowBird", &S::ThrowBird)
        .operation("bendSlingShot", &S::bendSlingShot)
        .operation("SetBaseToNormal", &S::SetBaseToNormal);
  });
  registerType<SlingKeys>("SlingKeys", [](TypeBuilder<SlingKeys>& t) {
    // Four tuning values and no operations, so code that works by name can adjust this component
    // but has nothing to call on it.
    t.field("turnDegreesPerSecond", &SlingKeys::turnDegreesPerSecond)
        .field("pullPerSecond", &SlingKeys::pullPerSecond)
        .field("startAngle", &SlingKeys::startAngle)
        .field("startPull", &SlingKeys::startPull);
  });
}

void registerBall() {
  registerType<Bird>("Bird", [](TypeBuilder<Bird>& t) {
    // State goes through birdState() and setBirdState(), so a write by name runs the same setter
    // as a write from code. Registering the member as a plain field would bypass it.
    t.property<BirdState>(
        "birdState", [](const Bird& b) { return b.birdState(); },
        [](Bird& b, const BirdState& s) { b.setBirdState(s); });
    // Fields are written straight into the members with no setter in between, unlike birdState
    // above.
    t.field("lineRenderer", &Bird::lineRenderer)
        .field("myBody", &Bird::myBody)
        .field("myCollider", &Bird::myCollider)
        .field("orthoOrg", &Bird::orthoOrg)
        .field("orthoCurr", &Bird::orthoCurr)
        .field("isfire", &Bird::isfire)
        .field("posOrg", &Bird::posOrg)
        .field("birdPos", &Bird::birdPos)
        .field("gob", &Bird::gob)
        .field("fire", &Bird::fire)
        .field("ballCollsionCount", &Bird::ballCollsionCount)
        .field("groundCollisionCount", &Bird::groundCollisionCount)
        .field("maximumVelo", &Bird::maximumVelo);
    t.operation("InitializeVariables", &Bird::InitializeVariables)
        .operation("OnThrow", &Bird::OnThrow)
        .operation("DestroyAfterDelay", &Bird::DestroyAfterDelay)
        .operation("destroyball", &Bird::destroyball);
  });
  // The list of animations is per object, while Instance below belongs to the class and so goes
  // through registerStatics.
  registerType<BirdAnimations>("BirdAnimations", [](TypeBuilder<BirdAnimations>& t) {
    t.field("anims", &BirdAnimations::anims);
    t.operation("PlayAnimations", &BirdAnimations::PlayAnimations);
  });
  registerStatics("BirdAnimations", [](StaticBuilder& s) {
    // Exposes whether an instance is set, as a bool, and gives no setter, so the reference itself
    // can be neither read nor replaced through this name.
    s.property<bool>("Instance", [] { return bool(BirdAnimations::Instance); });
  });
}

// Covers the bottles and the pieces that break or clear away around them.
void registerTargets() {
  registerType<Pig>("Pig", [](TypeBuilder<Pig>& t) {
    // One chain can mix object references, a string, a number and a list because each type follows
    // from its member pointer. starPlacements_ is left out since Start fills it from stars. The
    // values of audioSource, broke and stars are used in Start, so they have to be set before it
    // runs. A bottleSoundCount below 4 would let clinks sound before the first 2 seconds are over.
    t.field("audioSource", &Pig::audioSource)
        .field("gameOverPanel", &Pig::gameOverPanel)
        .field("pauseBtn", &Pig::pauseBtn)
        .field("replayBtn", &Pig::replayBtn)
        .field("star0", &Pig::star0)
        .field("broke", &Pig::broke)
        .field("_explodable", &Pig::_explodable)
        .field("bottleSoundCount", &Pig::bottleSoundCount)
        .field("stars", &Pig::stars);
    // Pig hands "startSound" and "explodebottle" to invoke in this same spelling, so keep the two
    // places in step. ShowStars takes a count, so look::call, which passes no arguments, does not
    // suit it.
    t.operation("startSound", &Pig::startSound)
        .operation("explodebottle", &Pig::explodebottle)
        .operation("getLevelFailedText", &Pig::getLevelFailedText)
        .operation("getLevelClearedText", &Pig::getLevelClearedText)
        .operation("forestWorldCompletedText", &Pig::forestWorldCompletedText)
        .operation("desertWorldCompletedText", &Pig::desertWorldCompletedText)
        .operation("snowWorldCompletedText", &Pig::snowWorldCompletedText)
        .operation("ShowStars", &Pig::ShowStars)
        .operation("PlayStarSound", &Pig::PlayStarSound);
  });
  // One reference shared by the bottles, which is why it is a static here and not in the field
  // chain; each bottle's Start assigns it again.
  registerStatics("Pig", [](StaticBuilder& s) { s.field("gameMngr", &Pig::gameMngr); });
  // Has state but no operations.
  registerType<Brick>("Brick", [](TypeBuilder<Brick>& t) {
    t.field("audioSource", &Brick::audioSource)
        .field("health", &Brick::health)
        .field("crackedSprite", &Brick::crackedSprite);
  });
  // BrickBreak and the next type, BreakBrick, are separate classes with the same field and
  // operation names. Only the type name tells them apart, so swapping the two words selects the
  // other class without an error here.
  registerType<BrickBreak>("BrickBreak", [](TypeBuilder<BrickBreak>& t) {
    t.field("_explodable", &BrickBreak::_explodable);
    t.operation("explodebottle", &BrickBreak::explodebottle);
  });
  registerType<BreakBrick>("BreakBrick", [](TypeBuilder<BreakBrick>& t) {
    t.field("_explodable", &BreakBrick::_explodable);
    t.operation("explodebottle", &BreakBrick::explodebottle);
  });
  registerType<IgnoreCollisions>("IgnoreCollisions", [](TypeBuilder<IgnoreCollisions>& t) {
    t.field("_explodable", &IgnoreCollisions::_explodable)
        .field("ignoreLayer", &IgnoreCollisions::ignoreLayer);
    // The operation is called shatterNow here, so a caller that sends "explodebottle" to the
    // breakable types does not reach this one.
    t.operation("shatterNow", &IgnoreCollisions::shatterNow);
  });
  // Registered with no builder callback: scenes can name the type, but it offers no field or
  // operation of its own.
  registerType<Destroyer>("Destroyer");
}

// Shares one field list between two camera types. It is a template because the pointers are taken
// from T itself, so a type passed here must have all eight members under these names or the build
// fails. A field added here appears in both Reset and ZoomInOut.
template <class T>
void pinchFields(TypeBuilder<T>& t) {
  t.field("mainCamera", &T::mainCamera)
      .field("touchesPrevPosDifference", &T::touchesPrevPosDifference)
      .field("touchesCurPosDifference", &T::touchesCurPosDifference)
      .field("zoomModifier", &T::zoomModifier)
      .field("defaultSize", &T::defaultSize)
      .field("firstTouchPrevPos", &T::firstTouchPrevPos)
      .field("secondTouchPrevPos", &T::secondTouchPrevPos)
      .field("zoomModifierSpeed", &T::zoomModifierSpeed);
}

void registerHud() {
  // Exposes the two counter references of the HUD; the component has no operations.
  registerType<RoundCounters>("RoundCounters", [](TypeBuilder<RoundCounters>& t) {
    t.field("ballsLeft", &RoundCounters::ballsLeft)
        .field("bottlesNeeded", &RoundCounters::bottlesNeeded);
  });
}

// Covers following, zooming, panning and parallax, each a separate component, so a scene can
// combine the ones it needs.
void registerCamera() {
  registerType<CameraFollow>("CameraFollow", [](TypeBuilder<CameraFollow>& t) {
    t.field("startingPosition", &CameraFollow::startingPosition)
        .field("minCameraX", &CameraFollow::minCameraX)
        .field("maxCameraX", &CameraFollow::maxCameraX)
        .field("isFollowing", &CameraFollow::isFollowing)
        .field("birdToFollow", &CameraFollow::birdToFollow)
        .field("defaultOrthoSize", &CameraFollow::defaultOrthoSize);
  });
  registerType<Reset>("Reset", [](TypeBuilder<Reset>& t) {
    // Adds the shared pinch fields first; the calls after it add what Reset has beyond them.
    pinchFields(t);
    t.field("slingShot", &Reset::slingShot);
    t.operation("DefaultZoom", &Reset::DefaultZoom);
  });
  registerType<ZoomInOut>("ZoomInOut", [](TypeBuilder<ZoomInOut>& t) {
    pinchFields(t);
    // Here birdState is a plain field, unlike the property of the same name on Bird, so writing it
    // runs no setter.
    t.field("birdState", &ZoomInOut::birdState);
  });
  registerType<NoZoomMove>("NoZoomMove", [](TypeBuilder<NoZoomMove>& t) {
    // orthoOrg, orthoCurr and posOrg also exist on Bird; the type name in the lookup keeps the two
    // sets apart.
    t.field("orthoOrg", &NoZoomMove::orthoOrg)
        .field("orthoCurr", &NoZoomMove::orthoCurr)
        .field("posOrg", &NoZoomMove::posOrg);
  });
  registerType<ParallaxScroll>("ParallaxScroll", [](TypeBuilder<ParallaxScroll>& t) {
    // previousCameraPosition is registered beside the factor, so running state can be read and
    // written by name just like a setting.
    t.field("parallaxFactor", &ParallaxScroll::parallaxFactor)
        .field("previousCameraPosition", &ParallaxScroll::previousCameraPosition);
  });
  registerType<CameraMove>("CameraMove", [](TypeBuilder<CameraMove>& t) {
    t.field("dragSpeed", &CameraMove::dragSpeed)
        .field("applyPan", &CameraMove::applyPan)
        .field("computedPosition", &CameraMove::computedPosition);
  });
}

}  // namespace

// Entry point for the whole set; a type has to be registered here before it can be found by name.
void registerSlingTypes() {
  // The round's and the bottles' text operations are described by the text layer.
  text::registerTextTypes();
  // The flag outlives the call, so the default bank is installed once per process. If a test
  // installs its own bank and this function runs again, the test's bank stays in place.
  static bool bankInstalled = false;
  if (!bankInstalled) {
    // The shell's bank until someone (a test) installs another.
    installShellSoundBank();
    bankInstalled = true;
  }
  // These calls lie outside the guard above and run on each call of the function; only the sound
  // bank is limited to the first.
  registerRound();
  registerSlingShot();
  registerBall();
  registerTargets();
  registerCamera();
  registerHud();
  // Control and ad types are described in their own modules and only triggered from here, so
  // changes to their fields belong there.
  registerControlTypes();
  registerAdTypes();
}

}  // namespace vt::sling
