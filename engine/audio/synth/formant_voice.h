#pragma once
// A tiny cartoon voice: a buzzing source with breath noise through three vowel formants.
// Used for calls and cheers, never for words anyone must understand.

#include "engine/audio/synth/dsp.h"

namespace vt::audio::synth {

struct Vowel {
  double f1, f2, f3;  // formant centres in Hz
};

inline constexpr Vowel kVowelA{750, 1200, 2600};  // "ah"
inline constexpr Vowel kVowelE{600, 1900, 2550};  // "eh"
inline constexpr Vowel kVowelI{320, 2300, 3000};  // "ee"
inline constexpr Vowel kVowelL{380, 1000, 2600};  // dark "l"

Vowel blend(const Vowel& from, const Vowel& to, double amount);

// One voice, stepped sample by sample with the sound it should make at that instant.
class FormantVoice {
 public:
  FormantVoice(int sampleRate, std::uint64_t seed);
  // pitch in Hz; voiced and breath are levels 0..1.
  float step(double pitch, const Vowel& vowel, float voiced, float breath);

 private:
  int sampleRate_;
  Rng rng_;
  Phase glottis_;
  OnePole tilt_;
  Svf formants_[3];
  std::size_t sample_ = 0;
};

}  // namespace vt::audio::synth
