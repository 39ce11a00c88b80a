#pragma once
// The two pause panels of a rope level: UIGamePause stops the round without stopping the
// clock (arrows in flight fly on); NewPause stops the game clock.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace vt::rope {

class UIGamePause : public Component {
 public:
  ObjectRef Dark;
  Sprite PauseButtonUp, PauseButtonDown;
  Ref<Image> buttonPause;
  ObjectRef pauseButton;
  ObjectRef replayButton;
  ObjectRef pausePanel;  // the panel Pause() shows and hides
  Ref<Image> SoundBut, MusicBut;
  Sprite SoundOn, SoundOff, MusicOn, MusicOff;
  bool isPause = false;

  void Start() override;
  void Update() override;
  void Pause();
  void Music();
  void Sound();
};

class NewPause : public Component {
 public:
  ObjectRef pausePanel;
  void Start() override;
  void Update() override;
  void PauseGame();
  void ContinueGame();
};

}  // namespace vt::rope
