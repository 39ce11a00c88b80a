/*
 * Runs the two pause panels. UIGamePause pauses by changing the round's state and also flips the
 * global music and sound settings, while NewPause stops the game through the time scale. Both
 * listen for the back key, and NewPause gives way while the other panel is open.
 */
#include "src/rope/ui/pause_panels.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "src/core/global_value.h"
#include "src/rope/game_manager.h"
#include "src/rope/ui/set_shown.h"
#include "src/shell/sound_manager.h"

namespace vt::rope {

namespace {
void show(const Ref<Image>& image, const Sprite& sprite) {
  if (image) image->sprite = sprite;
}
bool backPressed() {
  return Input::getKeyDown(KeyCode::Escape);
}
}  // namespace

void UIGamePause::Start() {
  // The settings are global, so the icons are taken from them and not from what the scene shows.
  show(SoundBut, GlobalValue::isSound ? SoundOn : SoundOff);
  show(MusicBut, GlobalValue::isMusic ? MusicOn : MusicOff);
}

void UIGamePause::Update() {
  // The back key can only close this panel: it is ignored until the panel is visible, and Pause()
  // then toggles it shut.
  if (pausePanel && pausePanel->activeInHierarchy() && backPressed()) Pause();
}

void UIGamePause::Pause() {
  isPause = !isPause;
  using State = gibbet::GameManager::GameState;
  // Without a round the state change is skipped, but the panel still toggles.
  if (auto* round = gibbet::GameManager::instance.get()) {
    // Only a round in play pauses, and only a paused one resumes: a won or lost round keeps
    // its state under the panel.
    if (isPause && round->state == State::Playing) round->state = State::Pause;
    if (!isPause && round->state == State::Pause) round->state = State::Playing;
  }
  setShown(Dark, isPause);
  setShown(pauseButton, !isPause);
  setShown(replayButton, !isPause);
  setShown(pausePanel, isPause);
  show(buttonPause, isPause ? PauseButtonDown : PauseButtonUp);
}

void UIGamePause::Music() {
  GlobalValue::isMusic = !GlobalValue::isMusic;
  show(MusicBut, GlobalValue::isMusic ? MusicOn : MusicOff);
  SoundManager::setMusicVolume(GlobalValue::isMusic ? 1.0f : 0.0f);
}

void UIGamePause::Sound() {
  GlobalValue::isSound = !GlobalValue::isSound;
  show(SoundBut, GlobalValue::isSound ? SoundOn : SoundOff);
  SoundManager::setSoundVolume(GlobalValue::isSound ? 1.0f : 0.0f);
}

void NewPause::Start() {
  setShown(pausePanel, false);
}

void NewPause::Update() {
  if (!backPressed()) return;
  // The back key belongs to the round's pause panel while that one is open.
  if (World* world = World::current())
    if (auto* roundPause = world->findObjectOfType<UIGamePause>();
        roundPause && roundPause->isPause)
      return;
  // The panel's own visibility serves as the paused flag, which is why Start() hides it: the first
  // back press must pause.
  if (pausePanel && pausePanel->activeSelf())
    ContinueGame();
  else
    PauseGame();
}

void NewPause::PauseGame() {
  Time::setTimeScale(0);
  setShown(pausePanel, true);
}

void NewPause::ContinueGame() {
  Time::setTimeScale(1);
  setShown(pausePanel, false);
}

}  // namespace vt::rope
