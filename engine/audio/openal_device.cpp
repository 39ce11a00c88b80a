/*
 * Plays clips on a fixed set of OpenAL sources, where the index of a voice slot is also the index
 * of its source. play() takes a slot, finds or uploads the clip's buffer, sets up the source and
 * returns an id; the other calls resolve that id back to a slot and do nothing when it no longer
 * resolves. update() has to run regularly, since it is what releases finished voices and deletes
 * buffers of clips that are gone. Buffers are keyed by clip address and hold the clip weakly,
 * while a voice holds it strongly.
 */
#include "engine/audio/openal_device.h"

#include <al.h>
#include <alc.h>

#include <atomic>
#include <vector>

namespace vt::audio {

namespace {

// Enforces one device per process; atomic, so two constructors racing on different threads cannot
// both get through.
std::atomic<bool> deviceAlive{false};

}  // namespace

// Owns the raw OpenAL objects; tears down whatever was created, also when the constructor
// fails half-way.
struct OpenAlDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> sources;
  // Set only by the instance that claimed deviceAlive, so a refused second device does not clear
  // the flag of the first when its Handles are destroyed.
  bool ownsAliveFlag = false;

  ~Handles() {
    // Order matters: sources belong to the context and go while it is current, and the context
    // must be gone before its device can close.
    if (context) {
      if (!sources.empty()) {
        alSourceStopv(ALsizei(sources.size()), sources.data());
        for (ALuint source : sources) alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(ALsizei(sources.size()), sources.data());
      }
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    if (ownsAliveFlag) deviceAlive = false;
  }
};

// The slots start empty because the number of sources is not known until they have been created. A
// throw below still runs ~Handles, since al_ is already built.
OpenAlDevice::OpenAlDevice() : al_(std::make_unique<Handles>()), voices_(0) {
  if (deviceAlive.exchange(true)) {
    throw AudioDeviceError("OpenAL: another audio device is already open in this process");
  }
  al_->ownsAliveFlag = true;

  al_->device = alcOpenDevice(nullptr);
  if (!al_->device) throw AudioDeviceError("OpenAL: could not open the default output device");
  if (const ALCchar* name = alcGetString(al_->device, ALC_DEVICE_SPECIFIER)) deviceName_ = name;

  al_->context = alcCreateContext(al_->device, nullptr);
  if (!al_->context) {
    throw AudioDeviceError("OpenAL: could not create a context on '" + deviceName_ + "'");
  }
  if (alcMakeContextCurrent(al_->context) != ALC_TRUE) {
    throw AudioDeviceError("OpenAL: could not make the context on '" + deviceName_ + "' current");
  }
  // Clears any older error, so the first check in the loop below reports on alGenSources alone.
  alGetError();
  // Sounds are not placed in space: no distance falloff, every source sits on the listener.
  alDistanceModel(AL_NONE);
  alListenerf(AL_GAIN, listenerGain_);

  // Take as many sources as the implementation gives, up to one per voice slot.
  for (std::size_t i = 0; i < kMaxVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // Running out is normal: if the 20th request fails, the device works with 19 voices.
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    al_->sources.push_back(source);
  }
  if (al_->sources.empty()) {
    throw AudioDeviceError("OpenAL: '" + deviceName_ + "' gave no sources to play on");
  }
  // Capacity equals the number of sources, so every slot index is valid in al_->sources.
  voices_ = VoiceSlots<Voice>(al_->sources.size());
}

OpenAlDevice::~OpenAlDevice() {
  // Ending the voices detaches their buffers first; OpenAL refuses to delete a buffer that a
  // source still uses.
  stopAll();
  for (auto& [clip, cached] : buffers_) alDeleteBuffers(1, &cached.buffer);
  buffers_.clear();
  // al_ goes last: sources, context, device.
}

std::uint32_t OpenAlDevice::bufferFor(const ClipPtr& clip) {
  auto found = buffers_.find(clip.get());
  if (found != buffers_.end()) {
    // A matching address is not enough, because a freed clip's memory may be reused. The weak
    // pointer tells whether the entry still belongs to a living clip.
    if (!found->second.clip.expired()) return found->second.buffer;
    // A new clip at the address of one that is gone: its buffer is no one's now.
    alDeleteBuffers(1, &found->second.buffer);
    buffers_.erase(found);
  }

  // Drops errors left by earlier calls, which would otherwise look like a failed buffer creation.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto samples = clip->samples();
  alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               samples.data(), ALsizei(samples.size_bytes()), clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(clip.get(), CachedBuffer{clip, buffer});
  return buffer;
}

VoiceId OpenAlDevice::play(const ClipPtr& clip, const VoiceParams& params) {
  if (!clip || clip->frameCount() == 0) return {};
  const auto slot = voices_.slotForNewVoice();
  if (!slot) return {};
  // The upload comes before the slot's old voice is ended, so a clip that cannot be uploaded does
  // not cut off a sound that is playing.
  const ALuint buffer = bufferFor(clip);
  if (buffer == 0) return {};
  if (voices_.isActive(*slot)) endVoice(*slot);

  const ALuint source = al_->sources[*slot];
  alSourcei(source, AL_BUFFER, ALint(buffer));
  alSourcef(source, AL_GAIN, clampVolume(params.volume));
  alSourcef(source, AL_PITCH, clampPitch(params.pitch));
  alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
  // While paused the source stays in its initial state until pauseAll(false) starts it.
  if (!paused_) alSourcePlay(source);
  // The voice keeps the clip alive while it plays, so update() does not see its buffer as expired.
  return voices_.activate(*slot, params.loop, Voice{clip});
}

void OpenAlDevice::endVoice(std::uint32_t slot) {
  const ALuint source = al_->sources[slot];
  alSourceStop(source);
  // Detaching the buffer lets it be deleted later; the source itself stays in the pool for the
  // next voice.
  alSourcei(source, AL_BUFFER, 0);
  voices_.release(slot);
}

int OpenAlDevice::sourceState(std::uint32_t slot) const {
  // The starting value makes a failed query read as a finished voice.
  ALint state = AL_STOPPED;
  alGetSourcei(al_->sources[slot], AL_SOURCE_STATE, &state);
  return state;
}

void OpenAlDevice::stop(VoiceId id) {
  if (const auto slot = voices_.resolve(id)) endVoice(*slot);
}

void OpenAlDevice::stopAll() {
  for (std::uint32_t i = 0; i < voices_.capacity(); ++i) {
    if (voices_.isActive(i)) endVoice(i);
  }
}

bool OpenAlDevice::isPlaying(VoiceId id) const {
  const auto slot = voices_.resolve(id);
  if (!slot) return false;
  const int state = sourceState(*slot);
  if (state == AL_PLAYING) return true;
  // During a pause, a voice that was halted or was started meanwhile still counts as playing. A
  // stopped one has reached its end and does not.
  return paused_ && (state == AL_PAUSED || state == AL_INITIAL);
}

void OpenAlDevice::setVolume(VoiceId id, float volume) {
  if (const auto slot = voices_.resolve(id)) {
    alSourcef(al_->sources[*slot], AL_GAIN, clampVolume(volume));
  }
}

void OpenAlDevice::setPitch(VoiceId id, float pitch) {
  if (const auto slot = voices_.resolve(id)) {
    alSourcef(al_->sources[*slot], AL_PITCH, clampPitch(pitch));
  }
}

void OpenAlDevice::setLoop(VoiceId id, bool loop) {
  if (const auto slot = voices_.resolve(id)) {
    alSourcei(al_->sources[*slot], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // The slot table keeps its own loop flag, so it must change together with the source.
    voices_.setLoop(*slot, loop);
  }
}

void OpenAlDevice::setListenerGain(float gain) {
  listenerGain_ = clampVolume(gain);
  alListenerf(AL_GAIN, listenerGain_);
}

void OpenAlDevice::pauseAll(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (std::uint32_t i = 0; i < voices_.capacity(); ++i) {
    if (!voices_.isActive(i)) continue;
    const int state = sourceState(i);
    if (paused && state == AL_PLAYING) alSourcePause(al_->sources[i]);
    // The initial state covers voices created during the pause, which play() left unstarted.
    if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(al_->sources[i]);
  }
}

void OpenAlDevice::update(double /*dtSeconds*/) {
  for (std::uint32_t i = 0; i < voices_.capacity(); ++i) {
    // Finished voices are ended first, so their buffers are detached before the loop below deletes
    // any. Paused and unstarted sources are not in the stopped state and keep their slots.
    if (voices_.isActive(i) && sourceState(i) == AL_STOPPED) endVoice(i);
  }
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vt::audio
