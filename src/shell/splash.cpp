#include "src/shell/splash.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "src/core/scene_names.h"
#include "src/shell/fades.h"

namespace vt {

void CountDownSplash::Awake() {
  fadeScript = gameObject().getComponent<Fadeoutsplash>();
}

void CountDownSplash::Start() {
  startCoroutine(countDown());
  Time::setTimeScale(1);
}

Co CountDownSplash::countDown() {
  while (true) {
    co_await WaitForSeconds{1};
    timeLeft -= 1;
  }
}

void CountDownSplash::Update() {
  // "2 or less" rather than "exactly 2": a time that is not a whole number must still leave.
  if (leaving_ || timeLeft > 2) return;
  leaving_ = true;
  if (Engine* engine = Engine::current()) engine->scenes().loadScene(scene_names::kRopeMenu);
}

}  // namespace vt
