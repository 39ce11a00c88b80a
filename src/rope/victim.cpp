/*
 * Drains a victim's health, takes arrow hits and settles its rescue or death. Start() works out
 * the loss per tick, Hurt() applies one tick, and CheckStatus() starts the next while health
 * remains. At zero goLimp() schedules Dead(), and until that runs Rescued() can still cancel it.
 */
#include "src/rope/victim.h"

#include <random>

#include "engine/core/game_object.h"
#include "engine/core/random_stream.h"
#include "src/rope/game_manager.h"
#include "src/rope/sound_bridge.h"

namespace vt::rope {

namespace {
using gibbet::GameManager;

std::minstd_rand& cryPicker() {
  static RandomStream stream{7};  // seeded from the run: replays see the same cries
  return stream.engine();
}
}  // namespace

void Victim::Start() {
  // Full health 1 over 30 s loses about 0.033 per tick.
  reducePerSecond = health / timeToDie;
  startCoroutine(Hurt(1));
}

Co Victim::Hurt(float time) {
  co_await WaitForSeconds{time};
  if (GameManager::CurrentState() == GameManager::GameState::Playing) health -= reducePerSecond;
  CheckStatus();
}

void Victim::Damage() {
  if (!soundGirl.empty()) {
    std::uniform_int_distribution<size_t> pick(0, soundGirl.size() - 1);
    playSfx(soundGirl[pick(cryPicker())]);
  }
  if (isDead || isRescued) return;
  health -= 0.2f;
  CheckStatus();
}

void Victim::Rescued() {
  if (isRescued) return;
  isRescued = true;
  // Half health at a value of 500 adds 250. The score is set before GameManager::Rescued(), so
  // that call already finds it complete.
  GameManager::setScore(GameManager::Score() + int(health * float(score)));
  stopAllCoroutines();
  cancelInvoke("Dead");
  GameManager::Rescued();
  if (TimerBar)
    if (Transform* bar = TimerBar->transform().parent()) bar->gameObject().setActive(false);
}

void Victim::Dead() {
  if (isDead || isRescued) return;
  if (DeadPrefab.valid()) {
    Placement at;
    at.position = transform().position();
    at.rotation = Quat::identity();
    instantiate(DeadPrefab, at);
  }
  isDead = true;
  GameManager::Fail();
  // The template stands in the victim's place.
  if (DeadPrefab.valid()) gameObject().setActive(false);
}

void Victim::CheckStatus() {
  health = mathf::clamp(health, 0, 1);
  if (TimerBar) TimerBar->transform().setLocalScale({health, 1, 1});
  if (health <= 0) {
    stopAllCoroutines();
    // The isInvoking check keeps a hit on a limp victim from scheduling a second death.
    if (!isDead && !isRescued && !isInvoking("Dead")) goLimp();
  } else {
    startCoroutine(Hurt(1));
  }
}

void Victim::goLimp() {
  if (_animator) {
    _animator->SetBool("scary", true);
    _animator->SetBool("angry", false);
  }
  // A delayed call, not a timed sequence: CheckStatus stops those on every later hit.
  invoke("Dead", dyingSeconds);
}

}  // namespace vt::rope
