#pragma once
// The rope game's start panel: play, save, links, the sound and music switches, back to the
// hub. The back key goes back to the hub too, unless the exit panel is up (it closes first).

#include <string>

#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace vt {

class MainMenuUI : public Component {
 public:
  ObjectRef levelPanel, Environment, ExitButton;
  ObjectRef exitPanel;  // while shown, the back key is the panel's
  Ref<Image> SoundBut, SoundNewBut, MusicBut;
  Sprite SoundOn, SoundOff, SoundNewOn, SoundNewOff, MusicOn, MusicOff;

  void Play();
  void save();
  void OpenLink(std::string url);
  void Sound();
  void Music();
  void MainMenu();

  void Start() override;
  void Update() override;

 private:
  void showMusicState();
};

}  // namespace vt
