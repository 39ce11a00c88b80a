/*
 * Runs the level choice: a strip of levels that slides sideways, and the buttons on it.
 * LevelChoose::Awake() must clear the totals and read the star data before the buttons' Start()
 * adds to those totals and looks up its stars; Update() then shows the sums. Picking an open level
 * records it and loads the matching loading screen.
 */
#include "src/rope/menu/level_choose.h"

#include <charconv>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "src/core/global_value.h"
#include "src/core/scene_load.h"
#include "src/core/store_keys.h"
#include "src/rope/levels_handler.h"
#include "src/rope/text_bridge.h"
#include "src/rope/ui/set_shown.h"

namespace vt::rope {

namespace {
GameObject* child(GameObject& parent, int index) {
  Transform* t = parent.transform().getChild(index);
  return t ? &t->gameObject() : nullptr;
}
}  // namespace

void LevelChoose::Awake() {
  GlobalValue::totalStarGot = 0;
  GlobalValue::totalScoreGot = 0;
  starsData = store_keys::levelStars.read();
}

void LevelChoose::Update() {
  // Back closes the level choice onto the start panel, as its Back button does.
  if (Input::takeBackKey()) {
    Back();
    return;
  }
  if (moving && Level) {
    Transform& strip = Level->transform();
    Vec3 at = strip.localPosition();
    // Covers a share of the remaining distance per frame, about a sixth at 60 frames a second. The
    // cap at 1 stops a frame longer than 0.1 seconds from overshooting the target.
    float t = std::min(1.0f, 10 * Time::deltaTime());
    Vec3 to{desX, 0, 0};
    at = at + (to - at) * t;
    // Easing alone only creeps closer, so the last 0.1 is jumped; clearing moving lets slideBy()
    // accept the next step.
    if (std::fabs(at.x - desX) < 0.1f) {
      at = to;
      moving = false;
    }
    strip.setLocalPosition(at);
  }
  setText(totalStarText.get(), std::to_string(GlobalValue::totalStarGot) + "/50");
  setText(totalScoreText.get(), std::to_string(GlobalValue::totalScoreGot));
  setText(COINS.get(), std::to_string(store_keys::coins.read()));
}

void LevelChoose::slideBy(float delta) {
  if (moving || !Level) return;
  desX = std::clamp(Level->transform().localPosition().x + delta, limitedLeft, limitedRight);
  moving = true;
}

void LevelChoose::Next() {
  slideBy(-step);
}

void LevelChoose::Previous() {
  slideBy(step);
}

void LevelChoose::Back() {
  setShown(ExitButton, true);
  setShown(UI, true);
  setShown(Environment, true);
  gameObject().setActive(false);
}

void LevelChoose::LoadTutorial() {
  loadScene("TutorialGibbets");
}

void LevelPick::Start() {
  // Children are found by position, so their order in the button object matters. A missing child
  // leaves the reference already set in place.
  if (AssignDynamic) {
    if (GameObject* label = child(gameObject(), 5)) levelText = label;
    if (GameObject* lock = child(gameObject(), 6)) levelLocked = lock;
    if (GameObject* perfect = child(gameObject(), 2)) levelStar = perfect;
    if (auto* button = gameObject().getComponent<Button>())
      button->onClick.addListener([self = Ref<LevelPick>(this)] {
        if (self) self->LoadLevel();
      });
  }
  const std::string& name = gameObject().name();
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), levelNumber);
  // The whole name must be a number: "12" passes, while "12a" stops at the letter and disables the
  // button.
  if (error != std::errc() || end != name.data() + name.size()) {
    logError("levels", "level button '{}' is not named by its level number", name);
    setEnabled(false);
    return;
  }
  // The default of 1 opens level 1 before any progress is stored. A locked button keeps available
  // false, which makes LoadLevel() return early.
  if (IntKey{GlobalValue::levelReached, 1}.read() < levelNumber) {
    setEnabled(false);
  } else {
    available = true;
    setText(levelText.get(), std::to_string(levelNumber));
    setShown(levelText, true);
    setShown(levelLocked, false);
    if (IntKey{GlobalValue::perfectLevel + std::to_string(levelNumber), 0}.read() == 1) {
      setShown(levelStar, true);
      GlobalValue::totalStarGot += 1;
    }
    GlobalValue::totalScoreGot += store_keys::levelScore(levelNumber).read();
  }
  // Indexed by the level number itself, without subtracting 1; numbers past the end of the data
  // count as no stars.
  int stars = levelNumber >= 0 && size_t(levelNumber) < LevelChoose::starsData.size()
                  ? LevelChoose::starsData[size_t(levelNumber)]
                  : 0;
  if (stars <= 0) return;  // the scene's own look stays
  auto showChild = [&](int index, bool on) {
    if (GameObject* c = child(gameObject(), index)) c->setActive(on);
  };
  // One star shows child 3, two show child 1, and three or more show child 2. With AssignDynamic,
  // child 2 is also levelStar, so this step overrides what was set above.
  showChild(1, stars == 2);
  showChild(2, stars >= 3);
  showChild(3, stars == 1);
  showChild(4, false);
}

void LevelPick::LoadLevel() {
  if (!available || levelNumber < 1 || levelNumber > 90) return;
  LevelsHandler_Gibbet::level = levelNumber;
  store_keys::myChoosenLvl.write(levelNumber);
  if (Engine* engine = Engine::current())
    loadingOperation =
        engine->scenes().loadSceneAsync(LevelsHandler_Gibbet::loadingScreenFor(levelNumber));
}

}  // namespace vt::rope
