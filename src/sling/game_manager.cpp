/*
 * Runs one slingshot round as a state machine stepped every frame. Awake() collects bricks, balls
 * and pigs; each ball is then tweened to the sling, thrown, followed by the camera and judged once
 * the camera is back. Tween callbacks and delayed checks move the round on between frames, so they
 * hold handles and look the round up again when they fire. Progress is shared through Global, and
 * the reward video's outcome arrives through AdScript's statics. Several paths can open the end
 * panels, so most of them first test whether a panel is already shown.
 */
#include "src/sling/game_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/saturating.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/tween/tween.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/sling/ad_statics.h"
#include "src/sling/analytics.h"
#include "src/sling/camera_rig.h"
#include "src/sling/camera_view.h"
#include "src/sling/controls/menuctrl.h"
#include "src/sling/panel_stars.h"
#include "src/sling/presentation.h"
#include "src/sling/round_rules.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_shot.h"
#include "src/sling/sling_sound.h"
#include "src/text/slingshot_texts.h"

namespace vt::sling {
namespace {
// A handle, not a pointer: once the scene is gone it reads empty instead of dangling.
Ref<GameManager> gCurrent;
}  // namespace

GameManager* GameManager::current() {
  return gCurrent.get();
}

void GameManager::Awake() {
  gCurrent = this;
  Global::rewardUsed = false;
  // Copied to Global early because other code, such as the replay button, reads the level from
  // there and not from this object.
  Global::target = target;
  Global::currentLevel = currentLevel;
  // A level reached by its next-level button (224 opens Snow's 25) carries its own world.
  if (std::string_view code = rules::worldCode(rules::worldOf(currentLevel)); !code.empty())
    Global::world.assign(1, code.front());
  sendAnalytics(Global::world + " 2 ", "LEVEL", Global::currentLevel);
  gameState = GameState::Start;
  // The sling stays off until a ball has reached it; the arrival callback in
  // AnimateBirdToSlingshot() turns it on.
  disableSlingshot();
  setBandsVisible(false);
  bricks.clear();
  for (GameObject* b : world().findGameObjectsWithTag("Brick")) bricks.emplace_back(b);
  std::vector<GameObject*> balls = FindObsWithTag("Bird");
  birds.clear();
  // The last ball by name is held back as the reward ball. With balls A, B and C, C is hidden,
  // `birds` holds A and B, and TotalbirdCount is 2.
  if (!balls.empty()) {
    rewardBall = balls.back();
    balls.back()->setActive(false);
    balls.pop_back();
  }
  for (GameObject* ball : balls) {
    birds.emplace_back(ball);
    // Waiting balls do not collide; the collider comes back when the camera has returned for that
    // ball's turn.
    if (auto* collider = ball->getComponent<CircleCollider2D>()) collider->setEnabled(false);
  }
  pigs.clear();
  for (GameObject* p : world().findGameObjectsWithTag("Pig")) pigs.emplace_back(p);
  Global::birdCount = 0;
  Global::TotalbirdCount = int(birds.size());
}

void GameManager::OnEnable() {
  // Subscribed at every enable and never removed, as the game has it; the handle keeps a
  // destroyed round from being called.
  if (SlingShot* sling = slingShot.get()) {
    Ref<GameManager> self(this);
    sling->addBirdThrown([self] {
      if (GameManager* gm = self.get()) gm->SlingShotBirdThrown();
    });
  }
}

void GameManager::Start() {
  setShown(blackBg, false);
  // The second set of handles points at the same objects, so a text set through gameFailedMsg2
  // appears on gameFailedMsg as well.
  blackBg2 = blackBg;
  levelup2 = levelup;
  menu2 = menu;
  retry2 = retry;
  std::string shown = std::to_string(rules::shownLevelNumber(currentLevel));
  look::setText(levelNo.get(), shown);
  look::setText(levelNoFail.get(), shown);
  txt2 = txt;
  gameFailedMsg2 = gameFailedMsg;
  gameFailed2 = gameFailed;
  Global::retryCount = rules::retryTier(currentLevel);
  look::setText(skipLevelText.get(), getSkipLevelText());
  // Must happen before ShowStars() runs, since that moves the stars far up and scales them to
  // zero.
  starPlacements_ = recordPlacements(stars);
}

std::string GameManager::getSkipLevelText() const {
  return std::string(text::GameManager::getSkipLevelText());
}

bool GameManager::CompareObNames(const GameObject& x, const GameObject& y) {
  return x.name() < y.name();
}

std::vector<GameObject*> GameManager::FindObsWithTag(const std::string& tag) const {
  std::vector<GameObject*> found = world().findGameObjectsWithTag(tag);
  // Names are compared as text, so "Ball10" comes before "Ball2". The stable sort keeps the
  // world's order for equal names, which keeps the throwing order repeatable.
  std::stable_sort(found.begin(), found.end(),
                   [](const GameObject* a, const GameObject* b) { return CompareObNames(*a, *b); });
  return found;
}

// A failing step is dropped and logged by the world's error guard; the next frame starts afresh.
void GameManager::Update() {
  frameStep();
}

void GameManager::frameStep() {
  // Escape does nothing while the continue popup is open.
  if (Input::getKeyDown(KeyCode::Escape) && !isShown(PopUpManager::continueVideoPup)) {
    // A hidden pause button means the game is paused or an end panel is up, so the time scale is
    // restored before leaving.
    if (!isShown(pauseBtn)) {
      sendAnalytics(Global::world + "_HomeButton", "HomeLevel", Global::currentLevel);
      Time::setTimeScale(1);
    }
    loadScene("LEVEL_SELECT_new");
  }
  updateMusic();
  if (Global::count >= Global::target && isShown(gameOverPanel)) {
    if (rules::hasSmallClearedTitle(currentLevel)) {
      look::setFontSize(txt.get(), 25);
      look::setLineSpacing(txt.get(), 1);
    }
    // Runs each frame while the cleared panel is open, so the next-level button also appears where
    // AnimateCameraToStartPosition() left it hidden, as on level 36.
    if (isShown(retry) && !isShown(levelup)) setShown(levelup, true);
    setShown(PopUpManager::skipbtn, false);
  }
  // Comes after the upkeep of the cleared panel so that a reward ball in play wins and the panel
  // ends the frame hidden.
  if (isReward) {
    setShown(gameOverPanel, false);
    setShown(blackBg, false);
  }
  if (isShown(gameOverPanel)) setBandsVisible(false);
  stepState();
}

// Called every frame, so it compares what should play with what does and acts on the difference.
// Without a sound bank it does nothing.
void GameManager::updateMusic() {
  SoundBank* bank = soundBank();
  if (!bank) return;
  const std::string& scene = activeSceneName();
  if (scene == "LEVEL_SELECT_new" || scene == "MainMenu") {
    bank->stop("Nmusic");
    bank->stop("Dmusic");
    bank->stop("Smusic");
    return;
  }
  const char* music = nullptr;
  switch (rules::musicForScene(scene)) {
    case rules::Music::Forest:
      music = "Nmusic";
      break;
    case rules::Music::Desert:
      music = "Dmusic";
      break;
    case rules::Music::Snow:
      music = "Smusic";
      break;
    case rules::Music::None:
      // A scene with no music of its own changes nothing: whatever was playing goes on.
      return;
  }
  if (sound::isOn()) {
    // A next-level button can cross from one world into another (224 opens 25) without the
    // level grid in between, which would leave the old world's music playing under the new.
    for (const char* other : {"Nmusic", "Dmusic", "Smusic"})
      if (std::string_view(other) != music) bank->stop(other);
    // The check keeps the track from being started again on every frame.
    if (!bank->isPlaying(music)) bank->play(music);
  } else {
    bank->stop(music);
  }
}

void GameManager::stepState() {
  switch (gameState) {
    case GameState::Start:
      // Level 1 stays in Start until the tutorial has been displayed; until then the tutorial's
      // done button is what calls AnimateBirdToSlingshot(). Other levels send the first ball on
      // their first step.
      if (currentLevel != 1) {
        AnimateBirdToSlingshot();
      } else if (Global::tutorialDisplaye) {
        tutorAnim = world().find("Tuto 2");
        tutorOkBtn = world().find("Done");
        blurBG = world().find("Blur_bg");
        setShown(tutorAnim, false);
        setShown(tutorOkBtn, false);
        setShown(blurBG, false);
        setShown(pauseBtn, true);
        setShown(replayBtn, true);
        AnimateBirdToSlingshot();
      }
      break;
    case GameState::Playing: {
      SlingShot* sling = slingShot.get();
      if (!sling || sling->slingShootState != SlingshotState::BirdFlying) break;
      // timeSinceThrown is used as a moment, not a duration: a ball thrown at 10 s ends its turn
      // after 13 s even if pieces are left.
      if (BricksBirdsPigsStoppedMoving() || Time::time() - sling->timeSinceThrown > 3.0f) {
        disableSlingshot();
        setBandsVisible(false);
        AnimateCameraToStartPosition();
        gameState = GameState::BirdMovingToSlingshot;
      }
      break;
    }
    case GameState::RewardedBall:
      // Three outcomes, tested in this order: continueReward gives back the menu and retry
      // buttons, hideSkipRewardBtn brings the extra ball, and otherwise the level is skipped with
      // one star stored.
      if (AdScript::continueReward) {
        setShown(PopUpManager::continueVideoPup, false);
        setShown(menu, true);
        setShown(retry, true);
        if (isShown(gameFailed)) {
          setShown(failMenu, true);
          setShown(failRetry, true);
        }
      } else if (AdScript::hideSkipRewardBtn) {
        setShown(gameOverPanel, false);
        setShown(blackBg, false);
        setShown(rewardCanvas, false);
        // Set before the ball is fetched, so frameStep() keeps the panels hidden and ballInPlay()
        // answers with the reward ball.
        isReward = true;
        AnimateBirdToSlingshot();
      } else {
        store_keys::slingLevelStars(currentLevel).write(1);
        // The level after; past a world's last level (150, 224, 36) there is no level + 1,
        // so the skip goes where that level's next-level button goes.
        int next = saturatingAdd(currentLevel, 1);
        loadScene(rules::worldOf(next) != rules::World::None
                      ? "LEVEL" + std::to_string(next)
                      : menuctrl::nextLevelScene(currentLevel));
      }
      break;
    case GameState::Rewared_Video_Started:
      if (AdScript::hideSkipRewardBtn) {
        setShown(rewardCanvas, false);
        setShown(blackBg, false);
      } else {
        setShown(PopUpManager::skipbtn, false);
        setShown(PopUpManager::watchVideoPup, false);
      }
      break;
    case GameState::Rewared_Video_InCompleted:
      // Both branches require the reward ball to be hidden, so nothing is closed or failed while
      // that ball is on screen.
      if (AdScript::hideSkipRewardBtn && !isShown(rewardBall)) {
        if (!isShown(gameFailed)) {
          setShown(gameFailed, true);
          setShown(blackBg, true);
        }
        setShown(rewardCanvas, false);
      } else if (!AdScript::hideSkipRewardBtn && !isShown(rewardBall)) {
        setShown(PopUpManager::skipbtn, false);
        setShown(PopUpManager::watchVideoPup, false);
        // Back to Playing, so the check on the flying ball applies again.
        gameState = GameState::Playing;
      }
      break;
    case GameState::BirdMovingToSlingshot:
    case GameState::Won:
    case GameState::Lost:
      break;
  }
}

// The reward ball takes precedence over the index. An index outside `birds` gives null, as does a
// handle whose object is gone, so callers must test the result.
GameObject* GameManager::ballInPlay() const {
  if (isReward) return rewardBall.get();
  if (currentBirdIndex < 0 || currentBirdIndex >= int(birds.size())) return nullptr;
  return birds[size_t(currentBirdIndex)].get();
}

void GameManager::disableSlingshot() {
  if (SlingShot* sling = slingShot.get()) sling->setEnabled(false);
}

void GameManager::setBandsVisible(bool visible) {
  if (SlingShot* sling = slingShot.get()) sling->SetSlingshotLinerenderersActive(visible);
}

float GameManager::cameraTweenSeconds() const {
  GameObject* cam = view::mainCamera();
  CameraFollow* follow = cameraFollow.get();
  if (!cam || !follow) return 0.1f;
  // Ten units per second: 5 units away gives 0.5 s.
  float d = distance(cam->transform().position().xy(), follow->startingPosition.xy()) / 10;
  // A camera already in place would give a zero-length tween, so a short one is used; the callback
  // still has to run to switch on the ball's collider.
  return d == 0 ? 0.1f : d;
}

void GameManager::AnimateBirdToSlingshot() {
  // With the target reached no further ball is brought: the sling, its bands and the next ball's
  // sprite are switched off, and the state is left for the caller.
  if (Global::count >= target) {
    disableSlingshot();
    look::setSpriteEnabled(ballInPlay(), false);
    setBandsVisible(false);
    return;
  }
  Ref<GameManager> self(this);
  GameObject* cam = view::mainCamera();
  if (cam && cameraFollow) {
    // The ball is looked up when the tween ends, not now, so the callback sees the reward flag as
    // set further down in this call.
    Tween::move(*cam, cameraFollow->startingPosition, cameraTweenSeconds()).onComplete([self] {
      GameManager* gm = self.get();
      if (!gm) return;
      GameObject* ball = nullptr;
      if (gm->isReward) {
        Global::rewardUsed = true;
        ball = gm->rewardBall.get();
      } else {
        ball = gm->ballInPlay();
      }
      if (ball)
        if (auto* collider = ball->getComponent<CircleCollider2D>()) collider->setEnabled(true);
    });
  }
  GameObject* ball = nullptr;
  // Has to be tested before the state is overwritten below, because RewardedBall is what selects
  // the extra ball here.
  if (gameState == GameState::RewardedBall) {
    ball = rewardBall.get();
    setShown(rewardBall, true);
    isReward = true;
    setShown(gameOverPanel, false);
    setShown(blackBg, false);
  } else {
    ball = ballInPlay();
  }
  gameState = GameState::BirdMovingToSlingshot;
  SlingShot* sling = slingShot.get();
  if (!ball || !sling || !sling->birdWaitPosition) return;
  Vec3 wait = sling->birdWaitPosition->transform().position();
  float seconds = distance(ball->transform().position().xy() / 10, wait.xy()) / 10;
  Ref<GameObject> ballRef(ball);
  auto arrive = [self, ballRef] {
    GameManager* gm = self.get();
    if (!gm) return;
    Global::isBottleCollission = false;
    // Input opens only now: the round returns to Playing in the same callback that enables the
    // sling and gives it the ball.
    gameState = GameState::Playing;
    if (SlingShot* s = gm->slingShot.get()) {
      s->setEnabled(true);
      s->birdToThrow = ballRef;
      s->slingShootState = SlingshotState::Idle;
    }
  };
  Tween::move(*ball, wait, seconds).onComplete(arrive);
}

void GameManager::enableSling() {
  if (SlingShot* sling = slingShot.get()) {
    sling->setEnabled(true);
    sling->SetSlingshotLinerenderersActive(true);
  }
}

// Movement is not measured: the result is true once every listed brick, ball and pig is gone.
// While one remains, the time limit in stepState() ends the throw.
bool GameManager::BricksBirdsPigsStoppedMoving() const {
  auto anyAlive = [](const std::vector<ObjectRef>& list) {
    return std::any_of(list.begin(), list.end(), [](const ObjectRef& r) { return bool(r); });
  };
  return !anyAlive(bricks) && !anyAlive(birds) && !anyAlive(pigs);
}

// An empty list also counts as all destroyed, so a level without pigs passes this test.
bool GameManager::AllPigsAreDestroyed() const {
  return std::none_of(pigs.begin(), pigs.end(), [](const ObjectRef& r) { return bool(r); });
}

void GameManager::SlingShotBirdThrown() {
  GameObject* ball = nullptr;
  if (isReward) {
    // Cleared first, which is why the ball is taken from rewardBall directly: ballInPlay() would
    // now return the ordinary one.
    isReward = false;
    // Uses up the loaded reward, so offerConditionsHold() fails until another is loaded.
    AdScript::rewardLoaded = false;
    ball = rewardBall.get();
  } else {
    ball = ballInPlay();
  }
  if (CameraFollow* follow = cameraFollow.get()) {
    follow->birdToFollow = ball;
    follow->isFollowing = true;
  }
}

void GameManager::AnimateCameraToStartPosition() {
  // Taken before anything else so the tween below lasts as long as the camera's present distance
  // asks.
  float seconds = cameraTweenSeconds();
  // A win is shown while the camera is still travelling. The second test keeps a panel that is
  // already open from being filled and scored again.
  if (Global::count >= target && !isShown(gameOverPanel)) {
    setShown(gameOverPanel, true);
    setShown(blackBg, true);
    setShown(pauseBtn, false);
    setShown(replayBtn, false);
    look::setText(txt.get(), "Level Cleared ");
    if (currentLevel != 36 && isShown(retry)) setShown(levelup, true);
    // Balls left over decide the stars: 3 in the level with a birdCount of 1 leaves 2.
    int left = int(birds.size()) - Global::birdCount;
    rules::saveStars(currentLevel, left, rules::kAlwaysThreeSaved);
    int shown =
        rules::starRating(left, rules::isOneOf(currentLevel, rules::kAlwaysThreeShownAtThrowEnd));
    ShowStars(shown);
  }
  GameObject* cam = view::mainCamera();
  Ref<GameManager> self(this);
  auto returned = [self] {
    if (GameManager* gm = self.get()) gm->cameraReturned();
  };
  if (cam && cameraFollow)
    Tween::move(*cam, cameraFollow->startingPosition, seconds).onComplete(returned);
  else
    returned();
}

void GameManager::cameraReturned() {
  if (CameraFollow* follow = cameraFollow.get()) follow->isFollowing = false;
  // Decides what follows a throw: no pigs left wins, a remaining ball is brought in, and otherwise
  // the round is lost. With 3 balls the index goes 0, 1, 2, and the throw at index 2 is the last.
  if (AllPigsAreDestroyed()) {
    gameState = GameState::Won;
    // The result is already on screen, so no delayed check is needed.
    if (isShown(gameOverPanel)) return;
    invoke("checkResult", rules::resultWaitSeconds(currentLevel));
  } else if (currentBirdIndex != int(birds.size()) - 1) {
    if (SlingShot* sling = slingShot.get()) sling->slingShootState = SlingshotState::Idle;
    currentBirdIndex += 1;
    AnimateBirdToSlingshot();
  } else {
    gameState = GameState::Lost;
    if (isShown(gameOverPanel)) return;
    if (rules::hasLongResultWait(currentLevel)) {
      invoke("checkResult", 5.5f);
    } else {
      // Two checks are queued: the early one fails the level quickly if no bottle was hit, and the
      // later one judges the final count. showFailure() ignores a second call, so both may fire.
      invoke("checkBottleCollision", 0.1f);
      invoke("checkResult", 3.0f);
    }
  }
}

// The offer is for near misses: with a target of 5, a count of 3 qualifies and 2 does not. It also
// needs a loaded video, a level that allows offers and a reward not yet used in this round.
bool GameManager::offerConditionsHold() const {
  return !Global::rewardUsed && AdScript::rewardLoaded && !rules::isNoOfferLevel(currentLevel) &&
         Global::target - Global::count <= 2;
}

void GameManager::makeOffer() {
  setShown(rewardCanvas, true);
  if (GameObject* label = world().findWithTag("rewardTxt")) look::setText(label, getRewardText());
}

void GameManager::showFailure() {
  // Keeps the sound and the panel from being repeated when both delayed checks end in failure.
  if (isShown(gameFailed)) return;
  setShown(gameFailed, true);
  setShown(blackBg, true);
  setShown(star0, true);
  if (soundBank()) sound::playIfOn("LevFail");
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
}

void GameManager::checkResult() {
  // A check queued before the reward ball came into play must not judge the round while that ball
  // is still to be thrown.
  if (isReward) return;
  if (Global::count < target) {
    look::setText(gameFailedMsg2.get(), getLevelFailedText());
    // The offer replaces the failure panel for now; if the player declines, skipRewardVideo()
    // shows the failure.
    if (offerConditionsHold()) {
      makeOffer();
      return;
    }
    showFailure();
    return;
  }
  setShown(gameOverPanel, true);
  setShown(blackBg, true);
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
  look::setText(txt.get(), getLevelClearedText());
  int left = int(birds.size()) - Global::birdCount;
  rules::saveStars(currentLevel, left, {});
  // 2 or more balls left show star3, 1 shows star2 and 0 shows star1, so a cleared level shows at
  // least star1.
  if (left >= 2)
    setShown(star3, true);
  else if (left == 1)
    setShown(star2, true);
  else
    setShown(star1, true);
}

void GameManager::checkBottleCollision() {
  // A recorded bottle collision leaves the verdict to the later checkResult(), since bottles may
  // still be falling.
  if (Global::isBottleCollission) return;
  look::setText(gameFailedMsg.get(), getLevelFailedText());
  // An offer already on screen is not made twice; that case goes on to the failure panel.
  if (!isShown(rewardCanvas) && offerConditionsHold()) {
    makeOffer();
    return;
  }
  showFailure();
}

std::string GameManager::getLevelClearedText() const {
  // Uses the level in Global, which Awake() set from this object's own field.
  return std::string(text::GameManager::getLevelClearedText(Global::currentLevel));
}
std::string GameManager::forestWorldCompletedText() const {
  return std::string(text::GameManager::forestWorldCompletedText());
}
std::string GameManager::desertWorldCompletedText() const {
  return std::string(text::GameManager::desertWorldCompletedText());
}
std::string GameManager::snowWorldCompletedText() const {
  return std::string(text::GameManager::snowWorldCompletedText());
}
std::string GameManager::getLevelFailedText() const {
  return std::string(text::GameManager::getLevelFailedText());
}
std::string GameManager::getRewardText() const {
  return std::string(text::GameManager::getRewardText());
}

void GameManager::skipRewardVideo() {
  // Does nothing once the failure panel is open, so the sound and the analytics event are not sent
  // twice.
  if (isShown(gameFailed)) return;
  if (soundBank()) sound::playIfOn("LevFail");
  sendAnalytics(" SkipReward ", "SkipReward", Global::currentLevel);
  setShown(gameFailed, true);
  setShown(blackBg, true);
  setShown(star0, true);
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
  setShown(rewardCanvas, false);
}

void GameManager::ShowStars(int count) {
  // The count is capped by the number of star objects, so a rating above it is harmless.
  for (int i = 0; i < count && i < int(stars.size()); ++i) {
    GameObject* star = stars[size_t(i)].get();
    if (!star) continue;
    setShown(stars[size_t(i)], true);
    // The recorded placement is preferred because a star may still be raised or shrunk from an
    // earlier call; its current one is only the fallback.
    StarPlacement placed =
        size_t(i) < starPlacements_.size() ? starPlacements_[size_t(i)] : currentPlacement(*star);
    Vec3 high = placed.localPosition;
    high.y = 1000;
    star->transform().setLocalPosition(high);
    star->transform().setLocalScale({0, 0, 0});
    // The stars arrive one after another: the third starts moving at 1.5 + 0.3 * 2 = 2.1 s and
    // growing at 2.3 s.
    Tween::moveLocal(*star, placed.localPosition, 0.5f)
        .setDelay(1.5f + 0.3f * float(i))
        .setEase(Ease::OutBounce);
    Tween::scale(*star, placed.localScale, 0.5f)
        .setDelay(1.5f + 0.4f * float(i))
        .setEase(Ease::OutBounce);
  }
}

void GameManager::OnApplicationPause(bool paused) {
  // Only going to the background is reported; coming back sends nothing.
  if (!paused) return;
  sendAnalytics(std::to_string(Global::currentLevel) + "_DeviceHome", "DeviceHome",
                Global::retryCount);
  if (Global::currentLevel == 1)
    sendAnalytics(Global::world + "_DeviceHome_" + std::to_string(currentBirdIndex), "DeviceHome",
                  Global::count);
}

}  // namespace vt::sling
