#pragma once
// Small helpers the sound-effect recipes share.

#include <cmath>

#include "engine/audio/synth/dsp.h"
#include "engine/audio/synth/signal.h"
#include "engine/audio/synth/sound_effects.h"

namespace vt::audio::synth {

// `seconds` of sound at kEffectRate; `sample(t)` is called once per sample in time order.
template <class SampleAt>
Signal synthesize(double seconds, SampleAt sample) {
  Signal out = silence(seconds, kEffectRate);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = sample(double(i) / kEffectRate);
  return out;
}

// Adds a decaying sine (one mode of a struck object) starting `start` seconds in.
void addMode(Signal& out, double start, double hz, float amplitude, double tau);

// Bandpassed noise whose centre follows `centreAt(t)` and level `levelAt(t)`: wind, whooshes.
template <class CentreAt, class LevelAt>
Signal sweptNoise(double seconds, double q, std::uint64_t seed, CentreAt centreAt,
                  LevelAt levelAt) {
  Rng rng(seed);
  // Two bandpass stages: steep enough skirts that the hiss stays in its band.
  Svf first, second;
  std::size_t index = 0;
  return synthesize(seconds, [&](double t) {
    if (index++ % 8 == 0) {
      first.set(centreAt(t), q, kEffectRate);
      second.set(centreAt(t), q, kEffectRate);
    }
    const float band = second.process(first.process(rng.bipolar()).bandpass).bandpass;
    return band * float(levelAt(t));
  });
}

}  // namespace vt::audio::synth
