#include "src/rope/bow_keys.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/render/screen.h"
#include "src/rope/bow_manager.h"
#include "src/rope/game_manager.h"

namespace vt::rope {

void BowKeys::Start() {
  // The aim starts where the last shot went.
  drag_ = KeyDrag(KeyDragTuning{.turnDegreesPerSecond = turnDegreesPerSecond,
                                .minPull = 0,
                                .maxPull = maxPull,
                                .pullPerSecond = pullPerSecond,
                                .startAngle = BowManager::Angle != 0 ? BowManager::Angle : 30,
                                .startPull = startPull});
}

void BowKeys::Update() {
  InputSystem* input = Engine::current() ? Engine::current()->system<InputSystem>() : nullptr;
  if (!input) return;
  using gibbet::GameManager;
  bool playing =
      GameManager::CurrentState() == GameManager::GameState::Playing && Time::timeScale() > 0;
  // While the round plays (the last arrow in flight too) the keys are the game's, not the HUD's.
  if (playing) input->claimPlayKeys();
  bool playable = playing && GameManager::arrowCurrent() > 0;
  Vec2 screen{float(Screen::width()), float(Screen::height())};
  drag_.update(*input, Time::unscaledDeltaTime(), playable, screen * 0.5f, [screen](Vec2 offset) {
    return Vec2{(0.5f + offset.x) * screen.x, (0.5f + offset.y) * screen.y};
  });
}

}  // namespace vt::rope
