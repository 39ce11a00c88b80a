#include "engine/audio/synth/effect_tools.h"

namespace vt::audio::synth {

void addMode(Signal& out, double start, double hz, float amplitude, double tau) {
  if (hz >= kEffectRate * 0.45) return;
  const std::size_t first = toSamples(start, kEffectRate);
  const std::size_t length = toSamples(tau * 7.0, kEffectRate);
  const double increment = hz / kEffectRate;
  const float decayPerSample = float(std::exp(-1.0 / (tau * kEffectRate)));
  const std::size_t attack = toSamples(0.0005, kEffectRate);
  Phase phase;
  float level = amplitude;
  for (std::size_t i = 0; i < length && first + i < out.size(); ++i) {
    const float rise = i < attack ? smoothRise(double(i), double(attack)) : 1.0f;
    out[first + i] += sineCycle(phase.step(increment)) * level * rise;
    level *= decayPerSample;
  }
}

}  // namespace vt::audio::synth
