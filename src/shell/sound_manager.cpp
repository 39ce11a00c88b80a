/*
 * Adds a music output and an effects output to its own object and plays clips on them, given
 * directly or found by name in a pool. The static calls reach the component through `instance`, so
 * Awake must have run before they have an effect. Start relies on this too, because it begins the
 * music with the static PlayMusic.
 */
#include "src/shell/sound_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/core/global_value.h"

namespace vt {

void SoundManager::Awake() {
  instance = this;
}

void SoundManager::Start() {
  AudioSource& music = gameObject().addComponent<AudioSource>();
  music.loop = true;
  music.music = true;
  music.volume = 0.5f;
  musicAudio = &music;
  soundFx = &gameObject().addComponent<AudioSource>();
  // Both outputs must exist by now, and the switches are applied only afterwards. PlaySound passes
  // the current SoundVolume as the clip's scale, so zeroing soundFx first would start the music at
  // scale 0.
  PlayMusic("Music");
  if (!GlobalValue::isMusic) musicAudio->setVolume(0);
  if (!GlobalValue::isSound) soundFx->setVolume(0);
}

float SoundManager::MusicVolume() {
  SoundManager* s = instance.get();
  return s && s->musicAudio ? s->musicAudio->volume : 0.0f;
}
void SoundManager::setMusicVolume(float volume) {
  if (SoundManager* s = instance.get(); s && s->musicAudio) s->musicAudio->setVolume(volume);
}
float SoundManager::SoundVolume() {
  SoundManager* s = instance.get();
  return s && s->soundFx ? s->soundFx->volume : 0.0f;
}
void SoundManager::setSoundVolume(float volume) {
  if (SoundManager* s = instance.get(); s && s->soundFx) s->soundFx->setVolume(volume);
}

void SoundManager::PlaySfx(const AudioClipRef& clip) {
  if (SoundManager* s = instance.get()) s->PlaySound(clip, s->soundFx.get());
}

void SoundManager::PlaySfx(const std::string& nameSound) {
  SoundManager* s = instance.get();
  if (!s) {
    logWarning("sound", "No SoundManager found");
    return;
  }
  s->PlaySound(nameSound, s->sounds, s->soundFx.get());
}

void SoundManager::PlayMusic(const std::string& nameMusic) {
  SoundManager* s = instance.get();
  if (!s) {
    logWarning("sound", "No SoundManager found");
    return;
  }
  s->PlaySound(nameMusic, s->musics, s->musicAudio.get());
}

void SoundManager::PlaySound(const std::string& name, const std::vector<AudioClipRef>& pool,
                             AudioSource* output) {
  // The first clip with a matching name wins, so a later duplicate is not reached. An unknown name
  // only logs a warning.
  for (const AudioClipRef& clip : pool)
    if (clip.name == name) return PlaySound(clip, output);
  logWarning("sound", "No audio found, check the name correctly");
}

void SoundManager::PlaySound(const AudioClipRef& clip, AudioSource* output) {
  if (output) output->playOneShot(clip, SoundVolume());
}

}  // namespace vt
