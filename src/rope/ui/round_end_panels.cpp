/*
 * Fills the win panel and drops in its earned stars, and holds the small handlers of the failure
 * and out-of-arrow panels. OnEnable() sets the work going: the first time it also fills the labels
 * and checks for the perfect star, and each time CheckLevelSucessRate() stores the level's best
 * result and hands the stars to bounceIn() one after another. OnDisable() hides the stars, so the
 * next showing begins without them.
 */
#include "src/rope/ui/round_end_panels.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "src/core/store_keys.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/menu/level_choose.h"
#include "src/rope/sound_bridge.h"
#include "src/rope/text_bridge.h"

namespace vt::rope {

namespace {
constexpr float kDropHeight = 300;  // the stars fall in from this far above their place
}

// No arrows left gives 0 + 1 = 1 star, one gives 2, two or more give 3; a negative count still
// earns 1.
int UIGameSuccess::starsFor(int arrowsLeft) {
  return std::clamp(arrowsLeft + 1, 1, 3);
}

void UIGameSuccess::OnEnable() {
  if (!labelsFilled_) {
    labelsFilled_ = true;
    setText(scoreLabel.get(), std::to_string(gibbet::GameManager::Score()));
    setText(bestLabel.get(), std::to_string(gibbet::GameManager::HighScore()));
    startCoroutine(ShowPerfectStarDelay(0));
  }
  playSfx(soundShowUp);
  startCoroutine(CheckLevelSucessRate());
}

void UIGameSuccess::OnDisable() {
  for (const ObjectRef& star : stars)
    if (star) star->setActive(false);
}

Co UIGameSuccess::ShowPerfectStarDelay(float delay) {
  co_await WaitForSeconds{delay};
  co_await NextFrame{};
  if (perfectStar && gibbet::GameManager::isPerfect()) perfectStar->setActive(true);
}

Co UIGameSuccess::CheckLevelSucessRate() {
  std::vector<int>& best = LevelChoose::starsData;
  best = store_keys::levelStars.read();
  int level = LevelsHandler_Gibbet::level;
  int earned = starsFor(gibbet::GameManager::arrowCurrent());
  if (level >= 0) {
    // A short list grows with zeros: level 4 on a list of 3 makes it 5 long. The maximum keeps a
    // poorer replay from lowering the stored stars.
    if (size_t(level) >= best.size()) best.resize(size_t(level) + 1, 0);
    best[size_t(level)] = std::max(best[size_t(level)], earned);
    store_keys::levelStars.write(best);
  }
  for (int i = 0; i < earned && i < int(stars.size()); ++i) {
    if (GameObject* star = stars[size_t(i)].get()) bounceIn(*star);
    co_await WaitForSeconds{0.7f};
  }
}

void UIGameSuccess::bounceIn(GameObject& star) {
  auto* rect = star.getComponent<RectTransform>();
  size_t index = size_t(std::find(stars.begin(), stars.end(), ObjectRef(&star)) - stars.begin());
  // The places and sizes the scene gives the stars, taken before any bounce moves them.
  if (restPlaces_.size() < stars.size()) {
    restPlaces_.clear();
    restScales_.clear();
    // A missing star still gets an entry, so both lists keep the same indexes as `stars`.
    for (const ObjectRef& s : stars) {
      auto* r = s ? s->getComponent<RectTransform>() : nullptr;
      restPlaces_.push_back(r ? r->anchoredPosition : Vec2{});
      restScales_.push_back(s ? s->transform().localScale() : Vec3{1, 1, 1});
    }
  }
  // A tween left from an earlier showing would fight the new one over scale and position.
  Tween::kill(star);
  Vec3 ownScale = restScales_[index];
  star.setActive(true);
  star.transform().setLocalScale({0, 0, 0});
  Tween::scale(star, ownScale, 0.7f).setEase(Ease::OutBounce);
  if (!rect) return;
  Vec2 rest = restPlaces_[index];
  Ref<RectTransform> target = rect;
  // The tween carries only the height above rest: with rest.y at 40 the star starts at 340 and
  // settles at 40.
  rect->anchoredPosition = {rest.x, rest.y + kDropHeight};
  Tween::value(kDropHeight, 0, 1,
               [target, rest](float above) {
                 if (target) target->anchoredPosition = {rest.x, rest.y + above};
               })
      .setEase(Ease::OutBounce)
      .linkTo(star);
}

void UIGameFail::Start() {
  playSfx(soundFail);
}

void UIOutOfArrow::DisActive() {
  gameObject().setActive(false);
}

}  // namespace vt::rope
