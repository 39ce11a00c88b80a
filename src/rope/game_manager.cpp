/*
 * Holds the state of one rope round and turns its events into saved progress, analytics and result
 * panels. Static calls are forwarded to the instance that started last. Rescues count girlMustSave
 * down to a win, running out of arrows opens its own panel, and a failure shows the fail panel.
 * The small components at the end manage static request flags.
 */
#include "src/rope/game_manager.h"
#include "engine/core/saturating.h"

#include "engine/core/engine.h"
#include "engine/services/analytics.h"
#include "src/core/global_value.h"
#include "src/core/store_keys.h"
#include "src/rope/levels_handler.h"
#include "src/rope/sound_bridge.h"
#include "src/rope/text_bridge.h"
#include "src/rope/ui_manager.h"

namespace vt::gibbet {

namespace {
std::string activeSceneName() {
  Engine* engine = Engine::current();
  return engine ? engine->scenes().activeSceneName() : std::string();
}
// Analytics use the level of the handler, while saved progress uses this object's levelNumber; the
// two values are kept separately.
int sequencerLevel() {
  return rope::LevelsHandler_Gibbet::level;
}
}  // namespace

void GameManager::Start() {
  instance = this;
  levelName = activeSceneName();
  state = GameState::Playing;
  GlobalValue::Gibbets_CurrentLevel = levelNumber;
  if (levelName == "AllLevels_Gibbet") {
    int level = sequencerLevel();
    Analytics::send(std::to_string(level) + "- NStarted ", {{"LEVEL", std::to_string(level)}});
  }
}

void GameManager::Update() {
  // The setting is read every frame, so a change is heard by the next one. Any value other than 0
  // means full volume.
  rope::setListenerVolume(store_keys::sound.read() != 0 ? 1.0f : 0.0f);
}

void GameManager::CheckHighScore() {
  IntKey best = store_keys::sceneBestScore(levelName);
  if (score > best.read()) best.write(score);
}

void GameManager::CheckLevelPassed() {
  // Replaying an earlier level leaves progress alone: with 8 stored, passing level 5 writes
  // nothing, while passing level 8 stores 9. The saturating add keeps the largest int from
  // overflowing.
  if (levelNumber >= store_keys::levelReached.read())
    store_keys::levelReached.write(saturatingAdd(levelNumber, 1));
}

int GameManager::girlCurrent() {
  return instance ? instance->girlMustSave : 0;
}
void GameManager::setGirlCurrent(int value) {
  if (instance) instance->girlMustSave = value;
}
int GameManager::arrowCurrent() {
  return instance ? instance->arrowAvailable : 0;
}
void GameManager::setArrowCurrent(int value) {
  if (instance) instance->arrowAvailable = value;
}
GameManager::GameState GameManager::CurrentState() {
  return instance ? instance->state : GameState::Menu;
}
int GameManager::Score() {
  return instance ? instance->score : 0;
}
void GameManager::setScore(int value) {
  if (instance) instance->score = value;
}
int GameManager::HighScore() {
  // The key is the scene name, so levels played in the same scene share one best score.
  return instance ? store_keys::sceneBestScore(instance->levelName).read() : 0;
}
void GameManager::setHighScore(int value) {
  if (instance) store_keys::sceneBestScore(instance->levelName).write(value);
}

bool GameManager::isPerfect() {
  if (!instance || instance->score < instance->perfectScore) return false;
  store_keys::perfectLevel(instance->levelNumber).write(1);
  return true;
}

void GameManager::ArrowFinish() {
  if (instance) instance->arrowFinished();
}
void GameManager::Rescued() {
  if (instance) instance->rescuedOne();
}
void GameManager::Fail() {
  if (instance) instance->failed();
}

void GameManager::rescuedOne() {
  saturatingDecrement(girlMustSave);
  // With two victims left, the first rescue leaves 1 and returns here; the second leaves 0 and
  // wins the round.
  if (girlMustSave >= 1) return;
  CheckHighScore();
  CheckLevelPassed();
  // Score and progress are stored before the branch below, so both ways of moving on keep them.
  // The Success state also stops arrowFinished from offering more arrows after a win.
  state = GameState::Success;
  if (immediateNext) {
    rope::LevelsHandler_Gibbet::NextLevel();
    // This way skips both the success panel and the cleared event.
    return;
  }
  if (auto* ui = rope::UIManager::instiance.get()) ui->ShowGameSuccess();
  int level = sequencerLevel();
  Analytics::send(std::to_string(level) + "- NCleared ", {{"LEVEL", std::to_string(level)}});
}

void GameManager::arrowFinished() {
  // The last arrow may also have won the round, so a win takes precedence here. The state itself
  // is not changed by running out.
  if (arrowAvailable > 0 || state == GameState::Success) return;
  int level = sequencerLevel();
  Analytics::send(std::to_string(level) + "-NGameFailed", {{"Game Failed", std::to_string(level)}});
  if (auto* ui = rope::UIManager::instiance.get()) ui->ShowOutOfArrow();
}

void GameManager::failed() {
  // Set before the UI check, so CurrentState reports the failure even without a UI.
  state = GameState::Fail;
  auto* ui = rope::UIManager::instiance.get();
  if (!ui) return;
  ui->startCoroutine(ui->ShowGameUI(0.5f, ui->GameFail.get()));
  rope::setText(ui->LevelNoText_fail.get(), std::to_string(GlobalValue::Gibbets_CurrentLevel));
  rope::setText(ui->GameOverText_fail.get(), "Level Failed");
}

}  // namespace vt::gibbet

namespace vt::rope {

void GibbetGameScript::Start() {
  // Static flags outlive a scene, so a request left from the previous one is dropped here.
  isGameOver = false;
  isReplay = false;
}
void GibbetGameScript::GameOver() {
  isGameOver = true;
  isReplay = true;
}
void GameScript::Start() {
  isGameOver = false;
  isReplay = false;
}
void GameScript::GameOver() {
  isGameOver = true;
  isReplay = true;
}

}  // namespace vt::rope
