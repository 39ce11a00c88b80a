/*
 * Builds the level grid from the stored stars and opens level scenes. Start walks the levels in
 * ascending order, and each cleared one shows its star row and opens its successor. From then on
 * the lock overlay's visibility decides for playListed, while LoadLevel asks the store again.
 * Level numbers have gaps, so buttons are reached through levelIndex.
 */
#include "src/sling_menus/level_menu_controller.h"

#include "engine/input/input.h"
#include "engine/services/analytics.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/rope/levels_handler.h"
#include "src/sling/presentation.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_sound.h"
#include "src/sling_menus/main_menu_controller.h"

namespace vt::sling_menus {

using sling::isShown;
using sling::setShown;

namespace {

// 36 + 38 + 12 numbers fill the 86 slots exactly. A longer range would write past the array and
// fail to compile; a shorter one would leave zeros at the end.
constexpr std::array<int, LevelMenuController::kLevelCount> kLevels = [] {
  std::array<int, LevelMenuController::kLevelCount> out{};
  int i = 0;
  for (int n = 1; n <= 36; ++n) out[size_t(i++)] = n;
  for (int n = 113; n <= 150; ++n) out[size_t(i++)] = n;
  for (int n = 213; n <= 224; ++n) out[size_t(i++)] = n;
  return out;
}();

// The key's existence counts, not the number stored in it.
bool cleared(int level) {
  return store_keys::slingLevelStars(level).exists();
}

}  // namespace

std::span<const int> allLevels() {
  return kLevels;
}

// Level 113 gives 36 and level 213 gives 74; level 37 gives -1.
int levelIndex(int level) {
  for (size_t i = 0; i < kLevels.size(); ++i)
    if (kLevels[i] == level) return int(i);
  return -1;
}

LevelMenuController::LevelButton* LevelMenuController::button(int level) {
  int i = levelIndex(level);
  return i < 0 ? nullptr : &buttons[size_t(i)];
}

void LevelMenuController::open(int level) {
  if (LevelButton* b = button(level)) {
    setShown(b->lock, false);
    setShown(b->rows[0], true);
  }
}

// Opening the next level shows its no-star row, which that level's own pass then replaces if it is
// cleared too. Running the levels downwards would leave both rows showing.
void LevelMenuController::showCleared(int level, bool opensNext) {
  if (opensNext) open(level + 1);
  LevelButton* b = button(level);
  if (!b) return;
  setShown(b->rows[0], false);
  int stars = store_keys::slingLevelStars(level).read();
  // A stored 2 shows rows[2]; a number outside 1 to 3 falls back to the no-star row.
  setShown(b->rows[size_t(stars >= 1 && stars <= 3 ? stars : 0)], true);
}

void LevelMenuController::Start() {
  Global::tutorialDisplaye = false;
  sling::look::setText(nStarCount.get(), std::to_string(MainMenuController::getNatureStars()));
  sling::look::setText(dStartCount.get(), std::to_string(MainMenuController::getDesertStars()));
  sling::look::setText(sStarCount.get(), std::to_string(MainMenuController::getSnowStars()));
  const std::string& world = Global::world;
  if (world == "N" || world == "S" || world == "D") {
    setShown(nWorld, world == "N");
    setShown(sWorld, world == "S");
    setShown(dWorld, world == "D");
  }
  if (LevelButton* first = button(1)) setShown(first->rows[0], true);
  for (int n = 1; n <= 35; ++n)
    if (cleared(n)) showCleared(n, true);
  // These branches must open before the loops below, or the no-star row would reappear over the
  // stars of a cleared 113 or 213.
  if (cleared(12)) open(113);
  if (cleared(24)) open(213);
  for (int n = 113; n <= 149; ++n)
    if (cleared(n)) showCleared(n, true);
  for (int n = 213; n <= 223; ++n)
    if (cleared(n)) showCleared(n, true);
  // The last level of each run has no successor to open.
  for (int last : {36, 150, 224})
    if (cleared(last)) showCleared(last, false);
}

void LevelMenuController::leaveToMenu() {
  // The level must be saved before the next line resets it.
  Global::exitLevel = Global::currentLevel;
  Global::currentLevel = 1;
  Global::fromLevelSelection = true;
}

void LevelMenuController::Update() {
  if (!Input::getKeyDown(KeyCode::Escape)) return;
  leaveToMenu();
  sling::loadThroughLoader("MainMenu");
}

void LevelMenuController::OnApplicationPause(bool paused) {
  if (paused && Global::useAnalytics)
    Analytics::send(Global::world + "_DeviceHome", {{"DeviceHome", "Level Select Scene"}});
}

void LevelMenuController::playListed(int level) {
  sling::sound::click();
  LevelButton* b = button(level);
  if (!b || isShown(b->lock)) return;
  sling::loadThroughLoader("LEVEL" + std::to_string(level));
}

void LevelMenuController::LoadLevel(int level) {
  sling::sound::click();
  // 113 and 213 have no level numbered just before them, so 12 and 24 take that place; level 14
  // needs 13.
  bool open = level == 213 ? cleared(24) : level == 113 ? cleared(12) : cleared(level - 1);
  if (!open) return;
  sling::loadThroughLoader("LEVEL" + std::to_string(level));
}

void LevelMenuController::openLevel1() {
  sling::sound::click();
  sling::loadThroughLoader("LEVEL1");
}

void LevelMenuController::PlayGame(int _level) {
  sling::sound::click();
  LevelButton* first = button(1);
  if (first && isShown(first->lock)) return;
  // The argument counts from zero: 4 asks for level 5. It is set before the load so that the new
  // scene can read it.
  rope::LevelsHandler::level = _level + 1;
  sling::loadThroughLoader("All_LevelsCatapult");
}

void LevelMenuController::GoBack() {
  sling::sound::click();
  loadScene("LEVEL_SELECT_new");
}

void LevelMenuController::GoToMenu() {
  sling::sound::click();
  leaveToMenu();
  loadScene("MainMenu");
}

}  // namespace vt::sling_menus
