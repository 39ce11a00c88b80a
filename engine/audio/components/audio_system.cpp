/*
 * Keeps the table of named clips and feeds the device once per frame with the current gain and the
 * elapsed time. Sources ask for clips by name, and extra names can be added that share an existing
 * clip. When the device is not silent, a background thread fills in the samples a couple of frames
 * after the start. That thread works on its own copy of the clip table and reads the stop flag of
 * this object, so the destructor has to wait for it.
 */
#include "engine/audio/components/audio_system.h"

#include "engine/core/preferences.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/clip_cache.h"
#include "engine/audio/synth/standard_clips.h"
#include "engine/audio/synth_version.h"
#include "engine/core/cpu_cores.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reader_error.h"

namespace vt {

AudioSystem::AudioSystem(std::unique_ptr<audio::AudioDevice> device,
                         const std::filesystem::path& soundCache)
    : device_(std::move(device)) {
  std::shared_ptr<const audio::ClipCache> cache;
  if (!soundCache.empty())
    cache = std::make_shared<const audio::ClipCache>(soundCache, audio::kSynthVersion);
  clips_ = audio::synth::makeStandardClips(std::move(cache));
  makeBankAfterFrames_ = device_->backendName() != "silent" ? 2 : -1;
}

AudioSystem::~AudioSystem() {
  // The flag is raised before the join so the helper can finish early; it must be joined here
  // because it holds a pointer to stopMaking_.
  stopMaking_ = true;
  if (maker_.joinable()) maker_.join();
}

void AudioSystem::makeSamplesInBackground() {
  // Leave a core for the frame; a clip asked for meanwhile is made by whoever asks first.
  int threads = std::clamp(usableCores() - 1, 1, 4);
  // Copies the map into the thread, so addClip and loadClipNames can change clips_ meanwhile
  // without a data race on the map.
  maker_ = std::thread([clips = clips_, threads, this] {
    // An exception that left the thread function would end the whole process, so it is logged here
    // instead.
    try {
      audio::synth::makeAllSamples(clips, threads, &stopMaking_);
    } catch (const std::exception& e) {
      logError("audio", "making the sound bank: {}", e.what());
    }
  });
}

AudioSystem* AudioSystem::current() {
  Engine* engine = Engine::current();
  return engine ? engine->system<AudioSystem>() : nullptr;
}

audio::ClipPtr AudioSystem::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (!reportedMissing_[name]) {
    reportedMissing_[name] = true;
    logWarning("audio", "no clip named '{}'", name);
  }
  return nullptr;
}

void AudioSystem::addClip(audio::ClipPtr c) {
  if (c) clips_[c->name()] = std::move(c);
}

bool AudioSystem::loadClipNames(const std::filesystem::path& file, std::string& error) {
  return guardReader(file.string(), error, [&] { return readClipNames(file, error); });
}

bool AudioSystem::readClipNames(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) return error = file.string() + ": cannot be read", false;
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
  // reports.
  nlohmann::json names = nlohmann::json::parse(in, nullptr, false);
  if (names.is_discarded() || !names.is_object())
    return error = file.string() + ": must be a JSON object of clip names", false;
  for (auto& [name, target] : names.items()) {
    // Keys that start with two slashes serve as comments in the JSON, which has none of its own.
    if (name.starts_with("//")) continue;
    if (!target.is_string())
      return error = file.string() + ": '" + name + "' must name a clip", false;
    auto it = clips_.find(target.get<std::string>());
    if (it == clips_.end())
      return error = file.string() + ": '" + name + "' names no clip '" +
                     target.get<std::string>() + "'",
             false;
    // The new name works at once, so a later entry can point to it: with "A" naming a real clip,
    // "B" may name "A".
    clips_[name] = it->second;
  }
  return true;
}

void AudioSystem::onFrameEnd(Engine& engine) {
  // The bank is made once the first frames are out: on two cores its helper would take one
  // from the start's own work. A clip played before then is made by whoever asks.
  if (makeBankAfterFrames_ > 0 && --makeBankAfterFrames_ == 0) makeSamplesInBackground();
  applyListenerGain();
  // Unscaled time lets voices run on when game time is slowed or stopped.
  device_->update(engine.time().unscaledDeltaTime);
}

void AudioSystem::setListenerVolume(float volume) {
  listenerVolume_ = volume;
  applyListenerGain();
}

void AudioSystem::applyListenerGain() {
  // Recomputed every frame, so a changed preference is heard without a notification: 0.5 from the
  // game times 0.5 from the player gives 0.25.
  float gain = listenerVolume_ * Preferences::get().soundVolume;
  if (device_->listenerGain() != gain) device_->setListenerGain(gain);
}

float AudioListener::volume() {
  AudioSystem* audio = AudioSystem::current();
  return audio ? audio->listenerVolume() : 1.0f;
}

void AudioListener::setVolume(float volume) {
  if (AudioSystem* audio = AudioSystem::current()) audio->setListenerVolume(volume);
}

}  // namespace vt
