#pragma once
// The small components of the rope game's result panels: the success panel's stars and
// labels, the failure panel's sound, the out-of-arrow panel's close button.

#include <vector>

#include "engine/audio/components/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vt::rope {

class UIGameSuccess : public Component {
 public:
  AudioClipRef soundShowUp;
  ObjectRef scoreLabel;
  ObjectRef bestLabel;
  ObjectRef perfectStar;
  std::vector<ObjectRef> stars;

  void OnEnable() override;
  void OnDisable() override;
  Co ShowPerfectStarDelay(float delay);
  Co CheckLevelSucessRate();

  // Stars a win earns with `arrowsLeft` arrows left: one more than the arrows, at most 3.
  static int starsFor(int arrowsLeft);

 private:
  void bounceIn(GameObject& star);
  bool labelsFilled_ = false;
  std::vector<Vec2> restPlaces_;
  std::vector<Vec3> restScales_;
};

class UIGameFail : public Component {
 public:
  AudioClipRef soundFail;
  void Start() override;
};

class UIOutOfArrow : public Component {
 public:
  void DisActive();
};

}  // namespace vt::rope
