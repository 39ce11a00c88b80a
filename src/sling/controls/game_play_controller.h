#pragma once
// The buttons of every slingshot level: pause, resume, replay, home and the sound switch.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::sling {

class GamePlayController : public Component {
 public:
  int score = 0;
  ObjectRef gamePausePanel, pauseBtn, replayBtn, sound, mute;

  void Awake() override;
  void Start() override;

  void Load(int level);  // replay; the argument is not used
  void GoBack();         // home
  void GoToMain();
  void UpdateScore();
  void pause();
  void resume();
  void Sound();
  void Mute();
};

// Shows `sound` or `mute` as the stored "SOUND" says; on first launch (no key) sound is on and
// "SOUND" = 1 is stored. The world menu shares this rule.
void showSoundButtons(const ObjectRef& sound, const ObjectRef& mute);

}  // namespace vt::sling
