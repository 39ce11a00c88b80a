#pragma once
// The rope game's screen layer of a level scene: the success, failure and out-of-arrow panels,
// the coins of a win and their counter, the next-level, restart and home buttons.

#include <string>
#include <vector>

#include "engine/audio/components/audio_clip_ref.h"
#include "engine/audio/components/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"

namespace vt::rope {

class UIManager : public Component {
 public:
  // The screen layer of the loaded level scene.
  static inline Ref<UIManager> instiance;
  static inline ObjectRef GameSuccessStatic;
  static inline ObjectRef GameFailStatic;

  ObjectRef GameSuccess;
  ObjectRef GameFail;
  ObjectRef TutorialPopup;
  ObjectRef OutOfArrow;
  ObjectRef LevelNoText_success;
  ObjectRef GameOverText_success;
  ObjectRef LevelNoText_fail;
  ObjectRef GameOverText_fail;
  AudioClipRef soundSuccess;
  AudioClipRef soundFail;
  ObjectRef soundon;
  ObjectRef soundoff;
  ObjectRef cointxt;
  ObjectRef cointextagainforwin;
  bool coinbool = false;
  float timercoin = 0;
  float timercontrollercoin = 0.05f;
  int total_coins = 0;
  ObjectRef star1, star2, star3;
  Ref<Image> starimg1, starimg2, starimg3;
  Color starcolor1 = Color::white();
  Ref<AudioSource> overaudio;
  std::vector<ObjectRef> bottlePieces;
  ObjectRef guifor;
  AsyncLoadPtr loadingOperation;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool pause) override;

  Co forfacebookads();
  void CloseTurorialPopup();
  void ShowGameSuccess();
  void Soundon();
  void Soundoff();
  void ShowGameFail();
  void ShowOutOfArrow();
  // After `time` s of game time shows `panel` (if it still exists) with its sound.
  Co ShowGameUI(float time, GameObject* panel);
  Co ShowOutOfArrowDelay(float time);
  void ShowRewardPop();
  void RestartGame();
  void RestartFirstLevel();
  void WatchReward();
  void DontWatchVideo();
  void Home();
  void NextLevel();
  void NextScene();

  // The level in front of the player, shown: the success panel goes away and the HUD names
  // the new level. Every route that advances the level ends here.
  static void ShowAdvancedLevel();

  // "coins" + `amount`, held at the largest integer instead of wrapping.
  static void addCoins(int amount);
};

}  // namespace vt::rope
