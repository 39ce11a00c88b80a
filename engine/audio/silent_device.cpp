/*
 * Imitates playback by keeping a position in seconds for each voice and moving it forward in
 * update(). A voice that passes the end of its clip wraps if it loops and is released otherwise,
 * so isPlaying only has to ask whether the id still resolves. Time passes for voices only through
 * update().
 */
#include "engine/audio/silent_device.h"

#include <cmath>

namespace vt::audio {

VoiceId SilentDevice::play(const ClipPtr& clip, const VoiceParams& params) {
  // Clips without frames never get a voice, so update() has no empty clip to wrap around.
  if (!clip || clip->frameCount() == 0) return {};
  const auto slot = voices_.slotForNewVoice();
  if (!slot) return {};
  // The slot offered may still be in use; its old voice is released before the new one takes over.
  if (voices_.isActive(*slot)) voices_.release(*slot);
  return voices_.activate(*slot, params.loop,
                          Voice{clip, 0.0, clampVolume(params.volume), clampPitch(params.pitch)});
}

void SilentDevice::stop(VoiceId id) {
  if (const auto slot = voices_.resolve(id)) voices_.release(*slot);
}

void SilentDevice::stopAll() {
  for (std::uint32_t i = 0; i < voices_.capacity(); ++i) {
    if (voices_.isActive(i)) voices_.release(i);
  }
}

bool SilentDevice::isPlaying(VoiceId id) const {
  return voices_.resolve(id).has_value();
}

void SilentDevice::setVolume(VoiceId id, float volume) {
  if (const auto slot = voices_.resolve(id)) voices_.payload(*slot).volume = clampVolume(volume);
}

void SilentDevice::setPitch(VoiceId id, float pitch) {
  if (const auto slot = voices_.resolve(id)) voices_.payload(*slot).pitch = clampPitch(pitch);
}

void SilentDevice::setLoop(VoiceId id, bool loop) {
  if (const auto slot = voices_.resolve(id)) voices_.setLoop(*slot, loop);
}

void SilentDevice::setListenerGain(float gain) {
  listenerGain_ = clampVolume(gain);
}

void SilentDevice::update(double dtSeconds) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
  if (paused_ || !(dtSeconds > 0.0)) return;
  for (std::uint32_t i = 0; i < voices_.capacity(); ++i) {
    if (!voices_.isActive(i)) continue;
    Voice& voice = voices_.payload(i);
    const double duration = voice.clip->durationSeconds();
    voice.position += dtSeconds * voice.pitch;
    if (voice.position < duration) continue;
    if (voices_.loops(i)) {
      // Keeps the overshoot: in a 2 s clip, a position of 2.25 becomes 0.25. It also copes with a
      // step longer than the whole clip.
      voice.position = std::fmod(voice.position, duration);
    } else {
      voices_.release(i);
    }
  }
}

double SilentDevice::playbackPosition(VoiceId id) const {
  const auto slot = voices_.resolve(id);
  return slot ? voices_.payload(*slot).position : 0.0;
}

float SilentDevice::voiceVolume(VoiceId id) const {
  const auto slot = voices_.resolve(id);
  return slot ? voices_.payload(*slot).volume : 0.0f;
}

}  // namespace vt::audio
