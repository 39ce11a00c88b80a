#include "engine/audio/components/audio_system.h"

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
