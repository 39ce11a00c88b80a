/*
 * Drives one main voice and a list of one-shot voices on the current audio device from the
 * component's public fields. Starting a clip looks it up by name in the audio system and keeps the
 * voice id that comes back; later calls use that id to stop or adjust it. Update starts a delayed
 * play once it is due and, while a main voice is held, pushes the fields to the voices again.
 * Without an audio system, or while the component is inactive, no sound is started.
 */
#include "engine/audio/components/audio_source.h"

#include <algorithm>

#include "engine/audio/components/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/preferences.h"

namespace vt {

namespace {
audio::AudioDevice* device() {
  AudioSystem* system = AudioSystem::current();
  return system ? &system->device() : nullptr;
}
double gameTime() {
  return Engine::current() ? Engine::current()->time().time : 0.0;
}
}  // namespace

float AudioSource::effectiveVolume(float scale) const {
  // Silenced sources still play at volume 0, so they keep their position and become audible again
  // when the mute or the music preference changes.
  if (mute || (music && !Preferences::get().music)) return 0.0f;
  return std::clamp(volume, 0.0f, 1.0f) * scale;
}

void AudioSource::play() {
  // Cancels a pending delayed start before anything can return, so Update cannot start the clip a
  // second time.
  delayedUntil_ = -1;
  audio::AudioDevice* d = device();
  if (!d || !isActiveAndEnabled()) return;
  d->stop(voice_);
  voice_ = {};
  if (!clip.valid()) return;
  if (auto c = AudioSystem::current()->clip(clip.name))
    voice_ = d->play(c, {effectiveVolume(), pitch, loop});
}

void AudioSource::playDelayed(float delay) {
  if (!isActiveAndEnabled()) return;
  if (delay <= 0) return play();
  if (audio::AudioDevice* d = device()) d->stop(voice_);
  voice_ = {};
  delayedUntil_ = gameTime() + delay;
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
  audio::AudioDevice* d = device();
  if (!d || !isActiveAndEnabled() || !oneShot.valid()) return;
  auto c = AudioSystem::current()->clip(oneShot.name);
  if (!c) return;
  // Forgets one-shots that have ended before adding another, which keeps the list from growing
  // with every shot.
  std::erase_if(oneShots_, [d](auto& v) { return !d->isPlaying(v.first); });
  oneShots_.emplace_back(d->play(c, {effectiveVolume(volumeScale), pitch, false}), volumeScale);
}

void AudioSource::stop() {
  delayedUntil_ = -1;
  if (audio::AudioDevice* d = device()) {
    d->stop(voice_);
    for (auto& v : oneShots_) d->stop(v.first);
  }
  voice_ = {};
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (delayedUntil_ >= 0) return false;
  audio::AudioDevice* d = device();
  return d && d->isPlaying(voice_);
}

void AudioSource::applyToVoices() {
  audio::AudioDevice* d = device();
  if (!d) return;
  d->setVolume(voice_, effectiveVolume());
  d->setPitch(voice_, pitch);
  d->setLoop(voice_, loop);
  for (auto& [id, scale] : oneShots_) d->setVolume(id, effectiveVolume(scale));
}

void AudioSource::setVolume(float v) {
  volume = v;
  applyToVoices();
}
void AudioSource::setPitch(float p) {
  pitch = p;
  applyToVoices();
}
void AudioSource::setLoop(bool l) {
  loop = l;
  applyToVoices();
}
void AudioSource::setMute(bool m) {
  mute = m;
  applyToVoices();
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip.valid()) play();
}

void AudioSource::OnDisable() {
  stop();
}

void AudioSource::Update() {
  // With a delay of 0.5 set at game time 10, this waits for 10.5; play() then resets the mark, so
  // it fires once.
  if (delayedUntil_ >= 0 && gameTime() >= delayedUntil_) play();
  // Field changes made directly (scenes, the driver) reach the voice too.
  if (voice_.valid()) applyToVoices();
}

}  // namespace vt
