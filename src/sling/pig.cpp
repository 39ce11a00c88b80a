/*
 * Carries a bottle from its clinks to the end of the round, driven by collision and trigger
 * callbacks. Ground contact adds it to Global::count and Global::botList, shared by the bottles of
 * the round; the contact that reaches Global::target opens the result panel, saves the rating and
 * starts the star animation. Water contact opens the failure screen instead, unless the goal is
 * already met. Whether gameOverPanel is shown doubles as the flag for a won round, so it is tested
 * before either ending starts.
 */
#include "src/sling/pig.h"
#include "engine/core/saturating.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/sprite_shatter.h"
#include "engine/tween/tween.h"
#include "src/core/global.h"
#include "src/sling/analytics.h"
#include "src/sling/game_manager.h"
#include "src/sling/panel_stars.h"
#include "src/sling/presentation.h"
#include "src/sling/round_rules.h"
#include "src/sling/scene_util.h"
#include "src/sling/shattering.h"
#include "src/sling/sling_sound.h"
#include "src/text/slingshot_texts.h"

namespace vt::sling {
namespace {

// Matches by object identity, so two bottles with equal names or tags still count separately.
bool isCounted(const GameObject& bottle) {
  for (const ObjectRef& r : Global::botList)
    if (r.get() == &bottle) return true;
  return false;
}

// The rotation that turns the forward axis (0, 0, 1) towards `direction`.
Quat facing(Vec3 direction) {
  // Builds an axis-angle turn: for direction (1, 0, 0) the dot product is 0 and the cross product
  // (0, 1, 0), which gives 90 degrees about y.
  Vec3 f{0, 0, 1};
  Vec3 d = direction.normalized();
  if (d.sqrLength() == 0) return Quat::identity();
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
  float c = std::clamp(dot(f, d), -1.0f, 1.0f);
  Vec3 axis = cross(f, d);
  // Parallel vectors leave no usable cross product: the same direction needs no turn, the opposite
  // one gets a half turn about y.
  if (axis.sqrLength() < 1e-10f) return c > 0 ? Quat::identity() : Quat::angleAxis(180, {0, 1, 0});
  return Quat::angleAxis(std::acos(c) * kRad2Deg, axis.normalized());
}

// A free function that looks the bank up when it plays, so a delayed callback holds no pointer to
// a bottle.
void playStarSound() {
  if (sound::isOn() && soundBank()) soundBank()->playSource1Clip(0, 0);
}

bool isSmallTitleLevelForBottles(int level) {
  return level == 36 || level == 150 || level == 224;
}

}  // namespace

void Pig::Start() {
  // bottleSoundCount starts at 10, above kMaxClinks, which mutes clinks until startSound sets it
  // to 0.
  invoke("startSound", 2);
  gameMngr = world().findObjectOfType<GameManager>();
  if (!audioSource) audioSource = &gameObject();
  look::setField(audioSource.get(), "AudioSource", "playOnAwake", false);
  if (!broke.empty()) look::setField(audioSource.get(), "AudioSource", "clip", broke);
  _explodable = getComponent<SpriteShatter>();
  // Must happen before ShowStars moves the stars, or their animation would end at the wrong poses.
  starPlacements_ = recordPlacements(stars);
}

void Pig::startSound() {
  bottleSoundCount = 0;
}

// Works only while the goal is met and the panel is up; it then reapplies the text size each frame
// and reveals levelup2 once retry2 is visible.
void Pig::Update() {
  if (Global::count < Global::target || !isShown(gameOverPanel)) return;
  if (isSmallTitleLevelForBottles(Global::currentLevel)) {
    look::setFontSize(GameManager::txt2.get(), 25);
    look::setLineSpacing(GameManager::txt2.get(), 1);
  }
  if (isShown(GameManager::retry2) && !isShown(GameManager::levelup2))
    setShown(GameManager::levelup2, true);
}

void Pig::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject* other = collision.gameObject;
  if (!other) return;
  SoundBank* bank = soundBank();
  // The clink is counted even when sound is off, so turning sound on later does not restore
  // used-up clinks.
  if (other->compareTag("pig") && bottleSoundCount < kMaxClinks) {
    bottleSoundCount += 1;
    if (sound::isOn() && bank) {
      bank->setVolume("bottleBottle", std::clamp(2.0f, 0.1f, 4.0f));
      bank->play("bottleBottle");
    }
  }
  if (other->compareTag("Bird") && sound::isOn() && bank) bank->play("ballToBottle");
  if (!other->compareTag("ground")) return;
  onGroundContact();
}

// Later contacts of a bottle already in the list return before the count, so bouncing cannot score
// twice. With a target of 3, the third distinct bottle raises count from 2 to 3 and clears the
// level.
void Pig::onGroundContact() {
  bool soundWasOn = sound::isOn();
  bool counted = isCounted(gameObject());
  if (soundWasOn && !counted) {
    if (GameObject* source = audioSource.get()) sound::playOwnIfOn(*source);
  }
  if (counted) return;
  Global::count += 1;
  Global::isBottleCollission = true;
  Global::botList.emplace_back(&gameObject());
  if (Global::count >= Global::target && !isShown(gameOverPanel)) clearLevel(soundWasOn);
  if (_explodable) invoke("explodebottle", 0.5f);
}

void Pig::clearLevel(bool soundWasOn) {
  sendAnalytics(std::to_string(Global::currentLevel) + "- Completed2 ", "LEVEL",
                Global::retryCount);
  setShown(GameManager::blackBg2, true);
  setShown(gameOverPanel, true);
  if (soundWasOn && soundBank()) soundBank()->play("LevClear");
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
  look::setText(GameManager::txt2.get(), getLevelClearedText());
  // Balls left over decide the rating: a total of 3 with birdCount at 1 leaves 2.
  int left = saturatingSub(Global::TotalbirdCount, Global::birdCount);
  // Saving and showing take different level lists, so the saved rating and the number of stars
  // displayed need not agree.
  rules::saveStars(Global::currentLevel, left, rules::kAlwaysThreeSaved);
  ShowStars(rules::starRating(
      left, rules::isOneOf(Global::currentLevel, rules::kAlwaysThreeShownAtLanding)));
}

void Pig::explodebottle() {
  ObjectRef fragments = shatterAt(_explodable.get(), transform().position().xy());
  // Kept in a global list because the fragments are an object of their own, apart from the bottle.
  if (fragments) Global::brokenBotList.push_back(fragments);
}

void Pig::OnTriggerEnter2D(Collider2D& other) {
  if (!other.compareTag("water")) return;
  enterWater();
}

// The target > 0 test matters while no goal is set: 0 >= 0 would otherwise pass for a cleared
// level and the failure would be skipped.
void Pig::enterWater() {
  // A cleared level stays cleared: a bottle that rolls into the water afterwards fails nothing.
  if (isShown(gameOverPanel) || (Global::target > 0 && Global::count >= Global::target)) return;
  look::setText(GameManager::gameFailedMsg2.get(), getLevelFailedText());
  // A second bottle in the water stops here, so the sound and the menus are triggered once per
  // failure.
  if (isShown(GameManager::gameFailed2)) return;
  setShown(GameManager::gameFailed2, true);
  setShown(star0, true);
  if (soundBank()) sound::playIfOn("LevFail");
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
  if (GameManager* gm = gameMngr.get()) {
    setShown(gm->blackBg, true);
    setShown(gm->failMenu, true);
    setShown(gm->failRetry, true);
  }
}

std::string Pig::getLevelFailedText() const {
  return std::string(text::Pig::getLevelFailedText());
}
std::string Pig::getLevelClearedText() const {
  return std::string(text::Pig::getLevelClearedText(Global::currentLevel));
}
std::string Pig::forestWorldCompletedText() const {
  return std::string(text::Pig::forestWorldCompletedText());
}
std::string Pig::desertWorldCompletedText() const {
  return std::string(text::Pig::desertWorldCompletedText());
}
std::string Pig::snowWorldCompletedText() const {
  return std::string(text::Pig::snowWorldCompletedText());
}

// Stars overlap in time. For i = 1 the rotation runs from 0.42 to 1.22 s and then plays the sound,
// the drop from 0.8 to 2.0 s, and the growth from 1.0 to 2.2 s. A count above the list size is cut
// to the list.
void Pig::ShowStars(int count) {
  for (int i = 0; i < count && i < int(stars.size()); ++i) {
    GameObject* star = stars[size_t(i)].get();
    if (!star) continue;
    star->setActive(true);
    StarPlacement placed =
        size_t(i) < starPlacements_.size() ? starPlacements_[size_t(i)] : currentPlacement(*star);
    Transform& t = star->transform();
    Quat parentRotation = t.parent() ? t.parent()->rotation() : Quat::identity();
    // Uses the star's position before it is lifted, so the order of this line and the move below
    // matters.
    t.setRotation(facing(Vec3{0, 0, -1} - t.position()));
    Vec3 high = placed.localPosition;
    // Changing y alone makes the star fall straight down in its parent's space; zero scale hides
    // it until the growth starts.
    high.y = 500;
    t.setLocalPosition(high);
    t.setLocalScale({0, 0, 0});
    // The bottle shatters before its stars land, so the sound must not need it.
    Tween::rotate(*star, parentRotation * placed.localRotation, 0.8f)
        .setDelay(0.42f * float(i))
        .setEase(Ease::OutBounce)
        .onComplete(playStarSound);
    Tween::moveLocal(*star, placed.localPosition, 1.2f)
        .setDelay(0.5f + 0.3f * float(i))
        .setEase(Ease::OutBounce);
    Tween::scale(*star, placed.localScale, 1.2f)
        .setDelay(0.5f + 0.5f * float(i))
        .setEase(Ease::OutCirc);
  }
}

void Pig::PlayStarSound() {
  playStarSound();
}

}  // namespace vt::sling
