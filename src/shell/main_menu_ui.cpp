/*
 * Runs the start panel. Start() draws the switch icons from the GlobalValue flags, the button
 * handlers flip those flags and pass the result on to SoundManager, and Update() listens for the
 * back key. The flags are the only switch state; the panel keeps no copy.
 */
#include "src/shell/main_menu_ui.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/services/url_opener.h"
#include "engine/store/store_access.h"
#include "src/core/global_value.h"
#include "src/core/scene_names.h"
#include "src/shell/sound_manager.h"

namespace vt {

namespace {
// An empty image reference is skipped, so a scene may leave a button out.
void show(const Ref<Image>& image, const Sprite& sprite) {
  if (image) image->sprite = sprite;
}
}  // namespace

void MainMenuUI::Start() {
  show(MusicBut, GlobalValue::isMusic ? MusicOn : MusicOff);
  show(SoundBut, GlobalValue::isSound ? SoundOn : SoundOff);
  show(SoundNewBut, GlobalValue::isSound ? SoundNewOn : SoundNewOff);
}

void MainMenuUI::Update() {
  // Tested before takeBackKey(), so this panel does not ask for the key while the exit panel is
  // up.
  if (exitPanel && exitPanel->activeInHierarchy()) return;
  // Back leaves the game's menu for the hub it came from; quitting is the exit panel's.
  if (Input::takeBackKey()) MainMenu();
}

void MainMenuUI::Play() {
  if (ExitButton) ExitButton->setActive(false);
  if (levelPanel) levelPanel->setActive(true);
  if (Environment) Environment->setActive(false);
  gameObject().setActive(false);
}

void MainMenuUI::save() {
  store().flush();
}

void MainMenuUI::OpenLink(std::string url) {
  openUrl(url);
}

// Call it after isMusic has been flipped: both the icon and the volume are derived from the flag.
void MainMenuUI::showMusicState() {
  show(MusicBut, GlobalValue::isMusic ? MusicOn : MusicOff);
  SoundManager::setMusicVolume(GlobalValue::isMusic ? 1.0f : 0.0f);
}

// With sound on and music off, one press gives sound off and music on.
void MainMenuUI::Sound() {
  // Each switch flips on its own: switches that differ stay different.
  GlobalValue::isSound = !GlobalValue::isSound;
  SoundManager::setSoundVolume(GlobalValue::isSound ? 1.0f : 0.0f);
  show(SoundNewBut, GlobalValue::isSound ? SoundNewOn : SoundNewOff);
  GlobalValue::isMusic = !GlobalValue::isMusic;
  showMusicState();
}

void MainMenuUI::Music() {
  GlobalValue::isMusic = !GlobalValue::isMusic;
  showMusicState();
}

void MainMenuUI::MainMenu() {
  Engine::current()->scenes().loadScene(scene_names::kHub);
}

}  // namespace vt
