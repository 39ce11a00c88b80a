// Level objects: a crate blowing up, a startled sheep, a teleport pad.

#include <cmath>

#include "engine/audio/synth/effect_tools.h"
#include "engine/audio/synth/formant_voice.h"

namespace vt::audio::synth {

Signal explosionBoom() {
  constexpr double kLength = 1.4;
  Rng rng(211);
  Svf body, crackle;
  body.set(180.0, 0.8, kEffectRate);
  crackle.set(1600.0, 0.9, kEffectRate);
  Phase thump;
  Signal out = synthesize(kLength, [&](double t) {
    // A falling sub thump under a wide noise burst that darkens as it dies away.
    const double hz = 70.0 * std::exp(-t / 0.25) + 38.0;
    float value =
        0.9f * float(std::sin(kTwoPi * thump.step(hz / kEffectRate))) * attackDecay(t, 0.004, 0.22);
    value += 1.1f * body.process(rng.bipolar()).lowpass * attackDecay(t, 0.002, 0.35);
    value += 0.3f * crackle.process(rng.bipolar()).bandpass * attackDecay(t, 0.001, 0.05);
    return value;
  });
  // Debris: short clicks scattered over the tail.
  for (int piece = 0; piece < 40; ++piece) {
    const double start = rng.range(0.05f, 0.9f);
    addMode(out, start, rng.range(300.0f, 1200.0f), rng.range(0.04f, 0.12f) * float(1.0 - start),
            rng.range(0.005f, 0.02f));
  }
  return out;
}

Signal sheepBleat() {
  FormantVoice voice(kEffectRate, 221);
  constexpr double kLength = 0.85;
  return synthesize(kLength, [&](double t) {
    // "Baa-a-a": a lip onset into an open vowel with the sheep's quick bleating tremolo.
    const float voiced = smoothRise(t - 0.02, 0.04) * smoothFall(t - 0.62, 0.18);
    const float tremolo = float(0.55 + 0.45 * std::sin(kTwoPi * 11.0 * t));
    const Vowel vowel = blend(kVowelE, kVowelA, smoothRise(t - 0.05, 0.12));
    const double pitch = 420.0 * (1.0 + 0.08 * smoothRise(t, 0.1)) *
                         (1.0 - 0.12 * smoothRise(t - 0.3, 0.4)) *
                         (1.0 + 0.03 * std::sin(kTwoPi * 11.0 * t));
    return voice.step(pitch, vowel, voiced * tremolo, 0.12f * voiced);
  });
}

Signal teleportZap() {
  constexpr double kLength = 0.7;
  Phase sweep, shimmer;
  Signal out = synthesize(kLength, [&](double t) {
    // A rising chirp with a bright shimmer on top, swelling in and snapping off.
    const double hz = 300.0 * std::pow(8.0, t / kLength);
    const float env = smoothRise(t, 0.03) * smoothFall(t - 0.55, 0.12);
    float value = 0.6f * float(std::sin(kTwoPi * sweep.step(hz / kEffectRate)));
    value += 0.25f * float(std::sin(kTwoPi * shimmer.step(hz * 2.01 / kEffectRate))) *
             float(0.5 + 0.5 * std::sin(kTwoPi * 23.0 * t));
    return value * env;
  });
  Signal air = sweptNoise(
      kLength, 2.5, 231, [](double t) { return 1500.0 + 5000.0 * t / kLength; },
      [](double t) { return 0.5 * smoothRise(t, 0.05) * smoothFall(t - 0.5, 0.15); });
  mixInto(out, air, 0, 1.0f);
  return out;
}

}  // namespace vt::audio::synth
