#pragma once
// Handles and parameters shared by every audio backend.

#include <cstddef>
#include <cstdint>

namespace vt::audio {

// Names one playing voice. A voice that ended or was stopped bumps its slot's generation, so
// old ids stop resolving: isPlaying is false and setters do nothing. The default id is never
// valid.
struct VoiceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a voice
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const VoiceId&) const = default;
};

// How a voice starts. Volume is clamped to 0..1 and pitch to kMinPitch..kMaxPitch by every
// backend alike; pitch scales both the frequency and the speed (2 plays an octave up in half
// the time).
struct VoiceParams {
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
};

inline constexpr float kMinPitch = 1.0f / 64.0f;
inline constexpr float kMaxPitch = 16.0f;

// Voices that can sound at once. When all are busy a new voice replaces the oldest one that
// does not loop; if every voice loops, the new one is refused.
inline constexpr std::size_t kMaxVoices = 32;

// NaN maps to 0 volume / pitch 1.
float clampVolume(float volume);
float clampPitch(float pitch);

}  // namespace vt::audio
