/*
 * Loads scenes behind an animated picture owned by a single SceneLoader. Awake() claims Instance,
 * OnEnable() works out where the ball picture should fly, and LoadAScene() starts the tweens
 * before it requests the scene. The tweens' completion callbacks show and hide the canvas.
 */
#include "src/shell/scene_loader.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/core/global.h"

namespace vt {

void SceneLoader::Awake() {
  if (SceneLoader* first = Instance.get(); first && first != this) {
    destroy(&gameObject());
    return;
  }
  Instance = this;
  thisCanvas = gameObject().getComponent<Canvas>();
  if (Canvas* canvas = thisCanvas.get()) canvas->setEnabled(false);
  dontDestroyOnLoad(&gameObject());
}

void SceneLoader::OnDestroy() {
  // A duplicate turned away in Awake() comes through here too and must not clear the reference to
  // the first loader.
  if (Instance.get() == this) Instance = nullptr;
}

void SceneLoader::OnEnable() {
  if (Global::currentLevel <= 0) return;
  // The anchor goes where the ball waits; a scene without that object leaves it in place.
  GameObject* wait = find("Bird Wait Position (1)");
  if (!wait) return;
  pos = wait->transform().position().xy();
  if (Camera* camera = Camera::main()) viewportPoint = camera->worldToViewportPoint(pos).xy();
  if (RectTransform* anchor = rectTransform.get())
    anchor->anchorMin = anchor->anchorMax = viewportPoint;
}

void SceneLoader::LoadAScene(std::string _sceneName) {
  SceneLoader* loader = Instance.get();
  // animate() uses loaderImage without a test, so this check is its precondition.
  if (loader && loader->loaderImage) loader->animate();
  if (Engine* engine = Engine::current()) engine->scenes().loadScene(_sceneName);
}

void SceneLoader::animate() {
  GameObject& picture = loaderImage->gameObject();
  // An earlier run may still be moving the picture and ends by shrinking it to nothing; without
  // the kill and the reset it would start out invisible.
  Tween::kill(picture);
  picture.transform().setLocalScale({1, 1, 1});
  Tween::rotateZ(picture, 180, kTurnSeconds, RotateMode::Fast);
  if (RectTransform* ball = ballRect.get())
    if (RectTransform* anchor = rectTransform.get()) {
      Tween::kill(ball->gameObject());
      Tween::moveLocal(ball->gameObject(), anchor->transform().localPosition(), kTurnSeconds);
    }
  // The callbacks hold a Ref instead of a bare this, so one that fires after the loader is gone
  // does nothing.
  Tween::scale(picture, {0, 0, 1}, kTurnSeconds).onComplete([self = Ref<SceneLoader>(this)] {
    if (SceneLoader* loader = self.get()) loader->HideLoaderImage();
  });
  // kShakeSeconds has to stay below kTurnSeconds: if the shake ended last, the canvas would be
  // shown after it was hidden and stay up.
  Tween::shakePosition(picture, 1, kShakeSeconds, 2).onComplete([self = Ref<SceneLoader>(this)] {
    if (SceneLoader* loader = self.get()) loader->EnableCanvas();
  });
}

void SceneLoader::EnableCanvas() {
  if (Canvas* canvas = thisCanvas.get()) canvas->setEnabled(true);
}

void SceneLoader::HideLoaderImage() {
  if (Canvas* canvas = thisCanvas.get()) canvas->setEnabled(false);
  if (Image* picture = loaderImage.get()) {
    // Undoes the half turn about z, so the next load starts upright.
    Vec3 e = picture->transform().localEulerAngles();
    picture->transform().setLocalEulerAngles({e.x, e.y, 0});
  }
}

}  // namespace vt
