#include "src/rope/ui_manager.h"

#include "src/core/global_value.h"
#include "src/core/store_keys.h"
#include "src/rope/gad_script.h"
#include "src/rope/sound_bridge.h"
#include "src/rope/text_bridge.h"

namespace vt::rope {

namespace {
bool shown(const ObjectRef& panel) {
  return panel && panel->activeInHierarchy();
}
void hide(const ObjectRef& panel) {
  if (panel) panel->setActive(false);
}
}  // namespace

void UIManager::Awake() {
  setListenerVolume(store_keys::sound.read() == 0 ? 0.0f : 1.0f);
  hide(GameSuccess);
  hide(GameFail);
  hide(OutOfArrow);
  GameSuccessStatic = GameSuccess;
  GameFailStatic = GameFail;
  coinbool = false;
  if (store_keys::once.read() == 0) {
    store_keys::sound.write(1);
    store_keys::once.write(1);
  }
  setListenerVolume(store_keys::sound.read() != 0 ? 1.0f : 0.0f);
}

void UIManager::Start() {
  instiance = this;
}

void UIManager::ShowGameSuccess() {
  startCoroutine(ShowGameUI(0.5f, GameSuccess.get()));
  setText(LevelNoText_success.get(), std::to_string(GlobalValue::Gibbets_CurrentLevel));
  setText(GameOverText_success.get(), "Level Finished");
  store_keys::coins.write(store_keys::coins.read() + 100);
}

void UIManager::ShowGameFail() {
  startCoroutine(ShowGameUI(0.5f, GameFail.get()));
  setText(LevelNoText_fail.get(), std::to_string(GlobalValue::Gibbets_CurrentLevel));
  setText(GameOverText_fail.get(), "Level Failed");
}

void UIManager::ShowOutOfArrow() {
  startCoroutine(ShowOutOfArrowDelay(3));
}

Co UIManager::ShowGameUI(float time, GameObject* panel) {
  ObjectRef target = panel;
  co_await WaitForSeconds{time};
  if (!target) co_return;
  target->setActive(true);
  playSfx(target == GameSuccess ? soundSuccess : soundFail);
}

Co UIManager::ShowOutOfArrowDelay(float time) {
  co_await WaitForSeconds{time};
  if (shown(GameSuccess)) co_return;
  if (OutOfArrow && !OutOfArrow->activeSelf()) OutOfArrow->setActive(true);
  if (GAdScript::RewardLoaded)
    invoke("ShowRewardPop", 0.3f);
  else
    ShowGameFail();
}

void UIManager::ShowRewardPop() {
  UIManager* current = instiance ? instiance.get() : this;
  if (!shown(current->GameSuccess) && OutOfArrow) OutOfArrow->setActive(true);
}

}  // namespace vt::rope
