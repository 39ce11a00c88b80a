#include "src/sling/sling_keys.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "src/sling/camera_view.h"
#include "src/sling/game_manager.h"
#include "src/sling/sling_shot.h"

namespace vt::sling {

namespace {
Vec2 worldToScreen(Vec3 world) {
  Vec3 v = view::worldToViewportPoint(world);
  Vec2 size = view::screenSize();
  return {v.x * size.x, v.y * size.y};
}
}  // namespace

void SlingKeys::Start() {
  drag_ = KeyDrag(KeyDragTuning{.turnDegreesPerSecond = turnDegreesPerSecond,
                                .minPull = 0,
                                .maxPull = SlingShot::kMaxPull,
                                .pullPerSecond = pullPerSecond,
                                .startAngle = startAngle,
                                .startPull = startPull});
}

void SlingKeys::Update() {
  InputSystem* input = Engine::current() ? Engine::current()->system<InputSystem>() : nullptr;
  SlingShot* sling = getComponent<SlingShot>();
  if (!input || !sling) return;
  GameObject* ball = sling->birdToThrow.get();
  GameObject* wait = sling->birdWaitPosition.get();
  bool playable = ball && wait && sling->isActiveAndEnabled() &&
                  GameManager::gameState == GameState::Playing && Time::timeScale() > 0 &&
                  sling->slingShootState != SlingshotState::BirdFlying;
  // While the round plays (a ball in flight too) the keys are the game's, not the HUD's.
  if (GameManager::gameState == GameState::Playing && Time::timeScale() > 0) input->claimPlayKeys();
  if (!playable) {
    drag_.update(*input, 0, false, {}, {});
    return;
  }
  Vec3 waitAt = wait->transform().position();
  // Where a pull of nothing points: the press point when the pull follows the pointer's
  // movement, the rest point when it follows the pointer itself.
  Vec3 base = sling->anyWhereDragEnabled ? waitAt : sling->slingShootMiddleVector;
  base.z = 0;
  drag_.update(*input, Time::unscaledDeltaTime(), true, worldToScreen(waitAt), [base](Vec2 offset) {
    return worldToScreen(base + Vec3{offset.x, offset.y, 0});
  });
}

}  // namespace vt::sling
