#include "engine/audio/components/audio_system.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/synth/standard_clips.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace vt {

namespace {
// Synthesised once per process: clips are immutable and shared.
const std::map<std::string, audio::ClipPtr>& standardClips() {
  static const std::map<std::string, audio::ClipPtr> clips = audio::synth::makeStandardClips();
  return clips;
}
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<audio::AudioDevice> device)
    : device_(std::move(device)), clips_(standardClips()) {}

AudioSystem::~AudioSystem() = default;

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
  std::ifstream in(file);
  if (!in) return error = file.string() + ": cannot be read", false;
  nlohmann::json names = nlohmann::json::parse(in, nullptr, false);
  if (names.is_discarded() || !names.is_object())
    return error = file.string() + ": must be a JSON object of clip names", false;
  for (auto& [name, target] : names.items()) {
    if (name.starts_with("//")) continue;
    if (!target.is_string())
      return error = file.string() + ": '" + name + "' must name a clip", false;
    auto it = clips_.find(target.get<std::string>());
    if (it == clips_.end())
      return error = file.string() + ": '" + name + "' names no clip '" +
                     target.get<std::string>() + "'",
             false;
    clips_[name] = it->second;
  }
  return true;
}

void AudioSystem::onFrameEnd(Engine& engine) {
  device_->update(engine.time().unscaledDeltaTime);
}

float AudioListener::volume() {
  AudioSystem* audio = AudioSystem::current();
  return audio ? audio->device().listenerGain() : 1.0f;
}

void AudioListener::setVolume(float volume) {
  if (AudioSystem* audio = AudioSystem::current()) audio->device().setListenerGain(volume);
}

}  // namespace vt
