// Things hitting things: wood, glass, brick, birds, water.

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/audio/synth/effect_tools.h"

namespace vt::audio::synth {

// Makes short mono impact sounds from noise, oscillators and decaying resonances. Most render a
// base layer with synthesize, whose callback returns one sample for time t while filters and
// phases outside it carry their state from sample to sample, and then mix ringing modes or small
// scattered grains on top. Each function seeds its own generator with a fixed number, so adding or
// moving a random draw changes the random details that come after it.
Signal arrowHitWood() {
  Rng rng(71);
  OnePole knockTone;
  knockTone.setCutoff(3000.0, kEffectRate);
  Phase shaft;
  Signal out = synthesize(0.45, [&](double t) {
    float value = knockTone.lowpass(rng.bipolar()) * float(std::exp(-t / 0.004)) * 1.2f;
    // The shaft quivers in the target: a buzzing tone beating at ~28 Hz.
    if (t > 0.005) {
      const double since = t - 0.005;
      // Swings between 0 and 1, 28 times a second; without the 0.5 offset the tone would flip sign
      // and pulse twice as often.
      const float quiver = float(0.5 + 0.5 * std::sin(kTwoPi * 28.0 * since));
      value += 0.3f * pulseWave(shaft.step(265.0 / kEffectRate), 265.0 / kEffectRate, 0.4) *
               quiver * attackDecay(since, 0.003, 0.12);
    }
    return value;
  });
  // Resonances of a wooden board.
  const double modes[][3] = {
      {190, 1.0, 0.08}, {420, 0.6, 0.05}, {710, 0.45, 0.04}, {1130, 0.3, 0.03}, {1720, 0.2, 0.02}};
  // The columns are frequency in Hz, level and decay time in seconds; the higher modes are weaker
  // and die sooner.
  for (const auto& mode : modes) addMode(out, 0.0, mode[0], float(mode[1]), mode[2]);
  return out;
}

Signal glassShatter() {
  constexpr double kLength = 1.0;
  Rng rng(81);
  Svf crash, glitter;
  crash.set(2200.0, 0.7, kEffectRate);
  glitter.set(5000.0, 1.5, kEffectRate);
  Signal out = synthesize(kLength, [&](double t) {
    float value = crash.process(rng.bipolar()).highpass * attackDecay(t, 0.001, 0.07);
    value += 0.5f * glitter.process(rng.bipolar()).bandpass * attackDecay(t, 0.002, 0.18);
    return value;
  });
  // Shards: bright, inharmonic pings, a burst at the break and then pieces still skittering
  // and settling for most of a second.
  for (int shard = 0; shard < 80; ++shard) {
    // The first 50 shards crowd towards the break: a uniform 0.5 gives 0.002 + 0.083 = 0.085 s.
    // The 0.999 keeps the logarithm's argument above zero, and the cap at 0.6 s trims the long
    // tail. The other 30 spread evenly over 0.15 to 0.85 s.
    const double start = shard < 50
                             ? std::min(0.002 - 0.12 * std::log(1.0 - rng.uniform() * 0.999), 0.6)
                             : rng.range(0.15f, 0.85f);
    const double hz = rng.range(2300.0f, 7500.0f);
    const float level = rng.range(0.15f, 0.5f) * float(std::exp(-start / 0.6));
    const double tau = rng.range(0.02f, 0.1f);
    addMode(out, start, hz, level, tau);
    addMode(out, start, hz * 2.76, level * 0.4f, tau * 0.6);
  }
  return out;
}

Signal bottleClink() {
  Rng rng(91);
  Signal out = synthesize(
      0.65, [&](double t) { return 0.3f * rng.bipolar() * float(std::exp(-t / 0.0008)); });
  // Glass bottle partials; a second, softer touch as it settles back.
  const double partials[][3] = {
      {1, 1.0, 0.25}, {2.32, 0.55, 0.12}, {4.25, 0.3, 0.06}, {6.63, 0.15, 0.03}};
  // Start time, level and pitch factor. The second touch comes 0.11 s later at 0.35 of the level,
  // with its lowest partial at 1255 Hz instead of 1250.
  const std::tuple<double, float, double> touches[] = {{0.0, 1.0f, 1.0}, {0.11, 0.35f, 1.004}};
  for (const auto& [start, level, detune] : touches) {
    for (const auto& partial : partials) {
      addMode(out, start, 1250.0 * detune * partial[0], level * float(partial[1]), partial[2]);
    }
  }
  return out;
}

Signal thud() {
  Rng rng(101);
  Phase body;
  Svf muffle;
  muffle.set(300.0, 0.7, kEffectRate);
  return synthesize(0.45, [&](double t) {
    // The pitch falls from 95 Hz towards 48 Hz, passing about 65 Hz after 0.05 s, which gives the
    // drop of a heavy body.
    const double hz = 48.0 + 47.0 * std::exp(-t / 0.05);
    const double phase = body.step(hz / kEffectRate);
    // The second harmonic keeps it audible on small speakers.
    float value = (sineCycle(phase) + 0.3f * sineCycle(2.0 * phase)) * attackDecay(t, 0.002, 0.09);
    value += 0.8f * muffle.process(rng.bipolar()).lowpass * attackDecay(t, 0.001, 0.025);
    return value;
  });
}

Signal brickHit() {
  Rng rng(111);
  Phase body;
  Svf grit;
  grit.set(900.0, 1.2, kEffectRate);
  Signal out = synthesize(0.5, [&](double t) {
    const double hz = 90.0 + 50.0 * std::exp(-t / 0.06);
    float value = 0.7f * sineCycle(body.step(hz / kEffectRate)) * attackDecay(t, 0.002, 0.06);
    value += 1.8f * grit.process(rng.bipolar()).bandpass * attackDecay(t, 0.001, 0.04);
    return value;
  });
  // Crumbs falling off.
  for (int grain = 0; grain < 25; ++grain) {
    const double start = rng.range(0.04f, 0.4f);
    const double length = rng.range(0.003f, 0.008f);
    const float level = rng.range(0.3f, 0.9f) * float(std::exp(-start / 0.2));
    Svf tone;
    // Each crumb gets its own filter, so neither tuning nor leftover ringing passes from one to
    // the next.
    tone.set(rng.range(2000.0f, 4000.0f), 2.0, kEffectRate);
    const Signal crumb = synthesize(length, [&](double t) {
      return tone.process(rng.bipolar()).bandpass * smoothFall(t, length);
    });
    mixInto(out, crumb, toSamples(start, kEffectRate), level);
  }
  return out;
}

Signal birdHit() {
  Rng rng(121);
  Phase voice, flutter, thump;
  Svf throat;
  std::size_t index = 0;
  Signal out = synthesize(0.35, [&](double t) {
    // Squawk: a quick up-and-down chirp roughened by a fast flutter.
    const double contour = t < 0.05 ? 1400.0 + 800.0 * smoothRise(t, 0.05)
                                    : 2200.0 - 1300.0 * smoothRise(t - 0.05, 0.16);
    // The contour climbs from 1400 to 2200 Hz in 0.05 s, where both branches meet, and sinks to
    // 900 Hz by 0.21 s. The flutter moves it 6% either way, at the peak between 2068 and 2332 Hz.
    const double hz = contour * (1.0 + 0.06 * sineCycle(flutter.step(90.0 / kEffectRate)));
    const double increment = hz / kEffectRate;
    // The filter follows the pitch in steps of eight samples, which saves retuning it for each
    // one. Counting from 0 tunes it before the first sample passes through.
    if (index++ % 8 == 0) throat.set(hz * 1.5, 2.0, kEffectRate);
    const float squawk = throat.process(sawWave(voice.step(increment), increment)).bandpass;
    const float level = smoothRise(t, 0.008) * smoothFall(t - 0.17, 0.06);
    float value = 0.9f * squawk * level;
    value += 0.6f * sineCycle(thump.step(160.0 / kEffectRate)) * attackDecay(t, 0.001, 0.04);
    return value;
  });
  // A puff of feathers.
  const Signal feathers = sweptNoise(
      0.3, 1.2, 122, [](double t) { return 3000.0 - 1500.0 * smoothRise(t, 0.3); },
      [](double t) { return 1.2 * attackDecay(t, 0.01, 0.08); });
  mixInto(out, feathers, toSamples(0.02, kEffectRate), 1.0f);
  return out;
}

Signal splash() {
  constexpr double kLength = 1.0;
  Rng rng(131);
  Svf spray, body;
  body.set(800.0, 1.0, kEffectRate);
  std::size_t index = 0;
  Signal out = synthesize(kLength, [&](double t) {
    // The spray darkens as it dies away: the cutoff starts at 6000 Hz and is near 2840 Hz after
    // 0.1 s, heading for 1000.
    if (index++ % 8 == 0) spray.set(1000.0 + 5000.0 * std::exp(-t / 0.1), 0.7, kEffectRate);
    float value = spray.process(rng.bipolar()).lowpass * attackDecay(t, 0.003, 0.12);
    value += 0.5f * body.process(rng.bipolar()).bandpass * attackDecay(t, 0.01, 0.25);
    return value;
  });
  // Bubbles and droplets: short rising blips.
  for (int drop = 0; drop < 30; ++drop) {
    const double start = rng.range(0.04f, 0.8f);
    const double length = rng.range(0.01f, 0.04f);
    const double hz = rng.range(500.0f, 2000.0f);
    const float level = rng.range(0.15f, 0.4f) * float(std::exp(-start / 0.4));
    Phase phase;
    const Signal blip = synthesize(length, [&](double t) {
      // The frequency triples over the blip, so a 500 Hz drop ends at 1500 Hz. Advancing the phase
      // sample by sample keeps the slide free of jumps.
      const double rising = hz * (1.0 + 2.0 * t / length);
      return sineCycle(phase.step(rising / kEffectRate)) * smoothRise(t, 0.002) *
             smoothFall(t - length * 0.5, length * 0.5);
    });
    mixInto(out, blip, toSamples(start, kEffectRate), level);
  }
  return out;
}

}  // namespace vt::audio::synth
