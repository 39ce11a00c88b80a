/*
 * Limits volume and pitch to their allowed ranges, testing NaN first because std::clamp would
 * return it unchanged.
 */
#include "engine/audio/voice.h"

#include <algorithm>
#include <cmath>

namespace vt::audio {

float clampVolume(float volume) {
  if (std::isnan(volume)) return 0.0f;
  return std::clamp(volume, 0.0f, 1.0f);
}

float clampPitch(float pitch) {
  if (std::isnan(pitch)) return 1.0f;
  return std::clamp(pitch, kMinPitch, kMaxPitch);
}

}  // namespace vt::audio
