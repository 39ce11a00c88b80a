/*
 * Steps through the rope levels by switching level objects on and off, and opens another scene
 * when the next level lies beyond the current one. Start() takes the stored choice as the static
 * level number, Update() copies that number to the labels and the store, and NextLevel() advances
 * through the registered Instance, at once or by coroutine. Level numbers start at 1 and entries
 * at 0, hence the level - 1 throughout.
 */
#include "src/rope/levels_handler.h"
#include "engine/core/saturating.h"

#include "engine/core/engine.h"
#include "src/core/scene_names.h"
#include "src/core/store_keys.h"
#include "src/rope/game_manager.h"
#include "src/rope/text_bridge.h"

namespace vt::rope {

namespace {
bool isLevelScene(const std::string& name) {
  return name == scene_names::kRopeLevels1 || name == scene_names::kRopeLevels2 ||
         name == scene_names::kRopeLevels3;
}

// Opens the scene that holds `level` through its loading screen (a plain load of the screen,
// which then loads the level scene in the background).
void openSceneOf(int level) {
  if (Engine* engine = Engine::current())
    engine->scenes().loadScene(LevelsHandler_Gibbet::loadingScreenFor(level));
}
}  // namespace

std::string LevelsHandler_Gibbet::loadingScreenFor(int level) {
  if (level <= 30) return scene_names::kLoadingScreen;
  if (level <= 60) return scene_names::kLoadingScreenLevels1;
  if (level <= 90) return scene_names::kLoadingScreenLevels2;
  return scene_names::kLoadingScreenLevels3;
}

std::string LevelsHandler_Gibbet::levelSceneFor(int level) {
  if (level >= 1 && level <= 30) return scene_names::kRopeLevels1;
  if (level >= 31 && level <= 60) return scene_names::kRopeLevels2;
  if (level >= 61 && level <= 90) return scene_names::kRopeLevels3;
  return {};
}

void LevelsHandler_Gibbet::Start() {
  Engine* engine = Engine::current();
  scenenamefor = engine ? engine->scenes().activeSceneName() : std::string();
  if (isLevelScene(scenenamefor)) {
    // Nothing chosen yet (a first launch), or a stored level that does not exist: level 1.
    level = inRangeOr(store_keys::myChoosenLvl.read(), 1, kLevelCount, 1);
    setEntryActive(level - 1, true);
  }
  Instance = this;
  ShowLevel();
}

void LevelsHandler_Gibbet::Update() {
  std::string text = std::to_string(level);
  setText(lvlnumber.get(), text);
  setText(levelNamewin.get(), text);
  store_keys::lvlNumber.write(level);
}

void LevelsHandler_Gibbet::NextLevel() {
  LevelsHandler_Gibbet* sequencer = Instance.get();
  if (!sequencer) return;
  if (!gibbet::GameManager::immediateNext)
    sequencer->ShowNextLevel();
  else
    sequencer->startCoroutine(sequencer->showNextWithDelay());
}

// The new level appears after 3 seconds and the old one is hidden 1.5 seconds later, so both are
// active in between.
Co LevelsHandler_Gibbet::showNextWithDelay() {
  co_await WaitForSeconds{3};
  saturatingIncrement(level);
  ShowLevel();
  co_await WaitForSeconds{1.5f};
  activateOnly(level - 1);
}

void LevelsHandler_Gibbet::ShowNextLevel() {
  saturatingIncrement(level);
  // The first level of the next range needs another scene. The choice is stored before the load
  // because the new scene's Start() takes its level from there: going from 30 to 31 writes 31 and
  // opens kLoadingScreenLevels1.
  if (level == 31 || level == 61 || level == 91) {
    store_keys::myChoosenLvl.write(level);
    openSceneOf(level);
  }
  activateOnly(level - 1);
  if (Instance) Instance->ShowLevel();
}

void LevelsHandler_Gibbet::ShowLevel() {
  setEntryActive(level - 1, true);
}

// Only hides the other entries; it doesn't switch on the one at index, so callers pair it with
// ShowLevel().
void LevelsHandler_Gibbet::activateOnly(int index) {
  for (int i = 0; i < int(levels.size()); ++i)
    if (i != index) setEntryActive(i, false);
}

void LevelsHandler_Gibbet::setEntryActive(int index, bool active) {
  // Numbers without an entry, such as index 90 after level 90, are ignored.
  if (index < 0 || index >= int(levels.size())) return;
  if (GameObject* entry = levels[size_t(index)].get()) entry->setActive(active);
}

void LevelsHandler::Awake() {
  int index = level - 1;
  if (index >= 0 && index < int(levels.size()))
    if (GameObject* entry = levels[size_t(index)].get()) entry->setActive(true);
}

}  // namespace vt::rope
