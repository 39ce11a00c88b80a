// Bow, slingshot, rope and things flying through the air.

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/effect_tools.h"

namespace vt::audio::synth {

Signal bowTwang() {
  constexpr int kHarmonics = 12;
  constexpr double kBase = 165.0;
  Rng rng(11);
  Phase partials[kHarmonics];
  ExpDecay levels[kHarmonics];
  for (int k = 1; k <= kHarmonics; ++k) {
    // Plucked near one end: every harmonic present, the low ones strongest.
    const auto amplitude = float(std::abs(std::sin(std::numbers::pi * k * 0.12)) / k);
    levels[k - 1] = ExpDecay(0.24 / (1.0 + 0.45 * (k - 1)), kEffectRate, amplitude);
  }
  Phase thump, wobblePhase;
  ExpDecay sharpness(0.03, kEffectRate, 0.05f), wobbleDepth(0.12, kEffectRate, 0.35f),
      click(0.0015, kEffectRate, 0.4f);
  Svf twang;
  OnePole clickTone;
  clickTone.setCutoff(5000.0, kEffectRate);
  std::size_t index = 0;
  return synthesize(0.65, [&](double t) {
    // The string snaps back a little sharp, settles, and wobbles as the bow arms shake.
    const double bend = 1.0 + sharpness.next();
    const double wobble =
        1.0 + wobbleDepth.next() * sineCycle(wobblePhase.step(13.0 / kEffectRate));
    float string = 0.0f;
    for (int k = 1; k <= kHarmonics; ++k) {
      const double hz = kBase * bend * k * std::sqrt(1.0 + 0.0008 * k * k);
      string += levels[k - 1].next() * sineCycle(partials[k - 1].step(hz / kEffectRate));
    }
    string *= float(wobble) * smoothRise(t, 0.001);
    // A resonance sweeping down gives the "twang" its vowel.
    if (index++ % 8 == 0) twang.set(2600.0 * std::exp(-t / 0.09) + 500.0, 3.0, kEffectRate);
    const float vowel = twang.process(string).bandpass;
    const float body = sineCycle(thump.step((95.0 - 30.0 * smoothRise(t, 0.08)) / kEffectRate)) *
                       attackDecay(t, 0.002, 0.05);
    const float snap = t < 0.02 ? clickTone.lowpass(rng.bipolar()) * click.next() : 0.0f;
    return 0.6f * string + 1.2f * vowel + 0.5f * body + snap;
  });
}

Signal arrowWhoosh() {
  constexpr double kLength = 0.45;
  // Flies past: rises to its loudest and brightest just after the middle, then recedes.
  const auto passing = [](double t) {
    const double x = t / kLength;
    return std::pow(std::sin(std::numbers::pi * std::pow(x, 0.8)), 2.0);
  };
  Signal low = sweptNoise(
      kLength, 2.2, 21, [&](double t) { return 450.0 + 2300.0 * passing(t); }, passing);
  const Signal high = sweptNoise(
      kLength, 4.0, 22, [&](double t) { return 1200.0 + 4200.0 * passing(t); },
      [&](double t) { return 0.4 * std::pow(passing(t), 2.0); });
  mixInto(low, high, 0, 1.0f);
  return low;
}

Signal ropeSnap() {
  Rng rng(31);
  Svf crack;
  crack.set(2500.0, 0.7, kEffectRate);
  Phase whip, thump;
  Svf fibres;
  fibres.set(3500.0, 2.0, kEffectRate);
  float crackle = 0.0f;
  return synthesize(0.4, [&](double t) {
    float value = crack.process(rng.bipolar()).highpass * float(std::exp(-t / 0.006));
    // The freed end whips away: a fast downward chirp.
    const double whipHz = 150.0 + 1700.0 * std::exp(-t / 0.025);
    value += 0.55f * sineCycle(whip.step(whipHz / kEffectRate)) * attackDecay(t, 0.001, 0.06);
    value += 0.15f * sineCycle(thump.step(80.0 / kEffectRate)) * attackDecay(t, 0.002, 0.05);
    // Fibres tearing: sparse crackle in the first tens of milliseconds.
    if (t < 0.06 && rng.uniform() < 0.02f) crackle = rng.range(0.5f, 1.0f);
    crackle *= 0.97f;
    value += 0.5f * fibres.process(crackle * rng.bipolar()).bandpass;
    return value;
  });
}

Signal slingshotStretch() {
  constexpr double kLength = 0.65;
  Rng rng(41);
  Phase tone;
  Svf body;
  body.set(900.0, 2.0, kEffectRate);
  OnePole soften;
  soften.setCutoff(3500.0, kEffectRate);
  double grain = 0.0;
  float jitter = 0.0f;
  return synthesize(kLength, [&](double t) {
    // Rubber creaks in stick-slip bursts that come faster and higher as it stretches.
    const double stretch = t / kLength;
    const double hz = 110.0 + 130.0 * stretch;
    grain += (22.0 + 26.0 * stretch) / kEffectRate;
    if (grain >= 1.0) {
      grain -= 1.0;
      jitter = rng.range(-0.04f, 0.04f);
    }
    const double increment = hz * (1.0 + jitter) / kEffectRate;
    const float creak = float(0.55 + 0.45 * std::sin(kTwoPi * grain));
    const float source = sawWave(tone.step(increment), increment) * creak;
    const float shaped = body.process(source).bandpass * 1.5f + soften.lowpass(source) * 0.5f;
    return shaped * smoothRise(t, 0.06) * smoothFall(t - (kLength - 0.08), 0.08);
  });
}

Signal slingshotRelease() {
  Rng rng(51);
  Phase snap;
  Svf slap;
  slap.set(1300.0, 1.5, kEffectRate);
  Signal out = synthesize(0.45, [&](double t) {
    const double hz = 90.0 + 330.0 * std::exp(-t / 0.03);
    float value = sineCycle(snap.step(hz / kEffectRate)) * attackDecay(t, 0.001, 0.07);
    value += 0.8f * slap.process(rng.bipolar()).bandpass * float(std::exp(-t / 0.01));
    return value;
  });
  // The pouch and shot rushing off.
  const Signal rush = sweptNoise(
      0.4, 1.8, 52, [](double t) { return 600.0 + 1500.0 * std::exp(-t / 0.1); },
      [](double t) { return 0.35 * smoothRise(t, 0.02) * std::exp(-t / 0.1); });
  mixInto(out, rush, toSamples(0.02, kEffectRate), 1.0f);
  return out;
}

Signal ballWhoosh() {
  constexpr double kLength = 0.55;
  const auto passing = [](double t) {
    const double x = t / kLength;
    return std::pow(std::sin(std::numbers::pi * std::pow(x, 0.7)), 2.0);
  };
  Signal body = sweptNoise(
      kLength, 1.4, 61, [&](double t) { return 220.0 + 900.0 * passing(t); }, passing);
  // A heavier object: some low rumble under the air.
  const Signal rumble = sweptNoise(
      kLength, 0.8, 62, [](double) { return 160.0; }, [&](double t) { return 0.6 * passing(t); });
  mixInto(body, rumble, 0, 1.0f);
  return body;
}

}  // namespace vt::audio::synth
