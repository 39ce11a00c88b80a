/*
 * Mixes one decaying sine into a buffer the caller already holds, so a struck sound is built by
 * one call per mode.
 */
#include "engine/audio/synth/effect_tools.h"

namespace vt::audio::synth {

void addMode(Signal& out, double start, double hz, float amplitude, double tau) {
  // Modes near or above Nyquist are skipped rather than left to alias.
  if (hz >= kEffectRate * 0.45) return;
  const std::size_t first = toSamples(start, kEffectRate);
  // Five time constants (-43 dB), the last one faded so the cut is not heard.
  const std::size_t length = toSamples(tau * 5.0, kEffectRate);
  const std::size_t fadeFrom = toSamples(tau * 4.0, kEffectRate);
  const double increment = hz / kEffectRate;
  const float decayPerSample = float(std::exp(-1.0 / (tau * kEffectRate)));
  const std::size_t attack = toSamples(0.0005, kEffectRate);
  Phase phase;
  float level = amplitude;
  // A mode that would outlast the buffer is cut at its end, without the fade.
  for (std::size_t i = 0; i < length && first + i < out.size(); ++i) {
    float shape = 1.0f;
    if (i < attack) shape = smoothRise(double(i), double(attack));
    if (i >= fadeFrom) shape = smoothFall(double(i - fadeFrom), double(length - fadeFrom));
    out[first + i] += sineCycle(phase.step(increment)) * level * shape;
    level *= decayPerSample;
  }
}

}  // namespace vt::audio::synth
