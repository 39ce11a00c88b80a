/*
 * Runs two in-level timers, one stepped each second by a coroutine and one advanced each frame.
 * Both report their end from Update(): CountDown by raising a flag on rope::GameScript,
 * RadialProgress by calling the round it looked up in Start().
 */
#include "src/shell/in_level/countdowns.h"

#include <fmt/format.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/rope/game_manager.h"
#include "src/sling/game_manager.h"

namespace vt {

void CountDown::Start() {
  startCoroutine(countDown());
  // The countdown waits in game time, so a clock left stopped would hold it.
  Time::setTimeScale(1);
  if (!gm) gm = findObjectOfType<sling::GameManager>();
}

Co CountDown::countDown() {
  while (true) {
    co_await WaitForSeconds{1};
    timeLeft -= 1;
  }
}

void CountDown::Update() {
  if (Text* text = countdown.get()) text->text = fmt::format("{}", timeLeft);
  // From 1.5, one tick leaves 0.5, so the request comes after a single second.
  if (timeLeft < 1) rope::GameScript::isGameOver = true;
}

void RadialProgress::Start() {
  if (!gm) gm = findObjectOfType<sling::GameManager>();
}

void RadialProgress::Update() {
  // At 20 per second the ring fills in 5 s.
  if (currentValue < 100) currentValue += speed * Time::deltaTime();
  if (Image* ring = LoadingBar.get()) ring->fillAmount = std::min(currentValue, 100.0f) / 100;
  // Full rather than past full: a ring that lands exactly on 100 must still run out.
  if (currentValue >= 100)
    if (sling::GameManager* round = gm.get()) round->skipRewardVideo();
}

}  // namespace vt
