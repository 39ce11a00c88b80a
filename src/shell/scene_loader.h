#pragma once
// The slingshot game's level loader: one for the whole run. LoadAScene plays the loader
// picture (a turn to 180°, the ball picture flying to the ball's waiting point, a shrink to
// nothing, a short shake) over a plain load; the loader survives the switch, so the
// animation plays over the new scene, its layer shown from 0.2 s to 1.5 s. Without a loader
// the scene still loads, unanimated.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vt {

class Canvas;
class Image;
class RectTransform;

class SceneLoader : public Component {
 public:
  static inline Ref<SceneLoader> Instance;

  Ref<Image> loaderImage;
  Ref<Canvas> thisCanvas;
  Vec2 pos, viewportPoint;
  Ref<RectTransform> rectTransform, ballRect;

  static constexpr float kTurnSeconds = 1.5f;
  static constexpr float kShakeSeconds = 0.2f;

  // Keeps the first loader of the run; a later copy (its scene opened again) removes itself.
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  static void LoadAScene(std::string _sceneName);
  void EnableCanvas();
  void HideLoaderImage();

 private:
  void animate();
};

}  // namespace vt
