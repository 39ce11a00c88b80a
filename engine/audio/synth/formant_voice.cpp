/*
 * Makes one vowel-like sample per call: a darkened sawtooth plus noise feeds three bandpass
 * filters in parallel, and their outputs are summed with falling weights.
 */
#include "engine/audio/synth/formant_voice.h"

namespace vt::audio::synth {

// Nothing clamps `amount`: values outside 0..1 extrapolate.
Vowel blend(const Vowel& from, const Vowel& to, double amount) {
  return Vowel{from.f1 + (to.f1 - from.f1) * amount, from.f2 + (to.f2 - from.f2) * amount,
               from.f3 + (to.f3 - from.f3) * amount};
}

FormantVoice::FormantVoice(int sampleRate, std::uint64_t seed)
    : sampleRate_(sampleRate), rng_(seed) {
  tilt_.setCutoff(2500.0, sampleRate);
}

float FormantVoice::step(double pitch, const Vowel& vowel, float voiced, float breath) {
  // Filters are retuned on the first call and every 16th after it, so a vowel change can wait 15
  // samples.
  if (sample_++ % 16 == 0) {
    // Bandwidths widen with frequency, as in a real vocal tract.
    formants_[0].set(vowel.f1, vowel.f1 / 90.0, sampleRate_);
    formants_[1].set(vowel.f2, vowel.f2 / 120.0, sampleRate_);
    formants_[2].set(vowel.f3, vowel.f3 / 160.0, sampleRate_);
  }
  const double increment = pitch / sampleRate_;
  const float buzz = tilt_.lowpass(sawWave(glottis_.step(increment), increment));
  const float source = buzz * voiced + rng_.bipolar() * breath * 0.6f;
  return formants_[0].process(source).bandpass + 0.6f * formants_[1].process(source).bandpass +
         0.3f * formants_[2].process(source).bandpass;
}

}  // namespace vt::audio::synth
