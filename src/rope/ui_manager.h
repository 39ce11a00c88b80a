#pragma once
// The rope game's screen layer of a level scene: the success, failure and out-of-arrow panels.
// This holds what the round manager and the bow call (showing the panels, their texts and
// the coins of a win); the star animation, the coin counter, the buttons and the ad calls
// belong to the result-screen work and are added there.

#include <string>

#include "engine/audio/components/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/ref.h"

namespace vt::rope {

class UIManager : public Component {
 public:
  // The screen layer of the loaded level scene.
  static inline Ref<UIManager> instiance;
  static inline ObjectRef GameSuccessStatic;
  static inline ObjectRef GameFailStatic;

  ObjectRef GameSuccess;
  ObjectRef GameFail;
  ObjectRef OutOfArrow;
  ObjectRef LevelNoText_success;
  ObjectRef GameOverText_success;
  ObjectRef LevelNoText_fail;
  ObjectRef GameOverText_fail;
  AudioClipRef soundSuccess;
  AudioClipRef soundFail;
  bool coinbool = false;

  void Awake() override;
  void Start() override;

  void ShowGameSuccess();
  void ShowGameFail();
  void ShowOutOfArrow();
  // After `time` s of game time shows `panel` (if it still exists) with its sound.
  Co ShowGameUI(float time, GameObject* panel);
  Co ShowOutOfArrowDelay(float time);
  void ShowRewardPop();
};

}  // namespace vt::rope
