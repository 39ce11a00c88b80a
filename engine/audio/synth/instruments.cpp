/*
 * Synthesises one note or drum hit per call and returns it as a finished buffer. Each function
 * sets up oscillators, filters and decays, then passes render a lambda that advances them by one
 * sample per call, so samples must be computed once each and in order. Held instruments precompute
 * their envelope and index it by sample. Functions that need noise seed a private generator with
 * one draw from the caller's, so the caller's sequence does not depend on the note's length. The
 * drums at the end use only the sample rate and velocity.
 */
#include "engine/audio/synth/instruments.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vt::audio::synth::instruments {

namespace {

// Renders `seconds` of sound; `sample(i, t)` (or `sample(t)`) is called in time order.
template <class SampleAt>
Signal render(double seconds, int sampleRate, SampleAt sample) {
  Signal out = silence(seconds, sampleRate);
  const double dt = 1.0 / sampleRate;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The choice is made at compile time from the lambda's parameters; the index form serves
    // instruments that read an envelope table or work in blocks of samples.
    if constexpr (std::is_invocable_v<SampleAt, std::size_t, double>) {
      out[i] = sample(i, double(i) * dt);
    } else {
      out[i] = sample(double(i) * dt);
    }
  }
  // A hair of fade-in keeps even hard attacks from stepping.
  fadeEdges(out, sampleRate, 0.7, 4.0);
  return out;
}

// Partial `ratio` × f only if it stays clear of the Nyquist limit.
bool audible(double hz, int sampleRate) {
  // At 44100 Hz the limit is 19845 Hz, so a partial at 20000 Hz is left out.
  return hz < sampleRate * 0.45;
}

// Converts a pitch offset to a frequency ratio: 1200 gives 2, -1200 gives 0.5 and 6 gives about
// 1.0035.
double cents(double amount) {
  return std::pow(2.0, amount / 1200.0);
}

}  // namespace

Signal marimba(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  Rng noise(rng.next());
  // Higher notes die sooner: 440 Hz gets 0.28 s, 880 Hz about 0.22 s.
  const double tau = 0.28 * std::pow(440.0 / note.hz, 0.35);
  // The bar is never damped, so the held time only lengthens the buffer. The extra 3.5 time
  // constants let the fundamental fall to 3% or less before the end.
  const double seconds = std::max(note.heldSeconds, 0.1) + 3.5 * tau;
  Phase fundamental, fourth, tenth;
  ExpDecay fundamentalLevel(tau, sr), fourthLevel(tau * 0.22, sr, 0.3f),
      tenthLevel(tau * 0.08, sr, 0.08f), mallet(0.003, sr, 0.25f);
  OnePole malletTone;
  malletTone.setCutoff(2500.0, sr);
  // The pitch is fixed for the whole note, so these checks can be made once outside the sample
  // loop.
  const bool hasFourth = audible(note.hz * 4.0, sr);
  const bool hasTenth = audible(note.hz * 9.9, sr);
  const double increment = note.hz / sr;
  // After 20 ms, nearly seven time constants, the mallet noise is negligible and is no longer
  // computed.
  const std::size_t malletSamples = toSamples(0.02, sr);
  return render(seconds, sr, [&](std::size_t i, double t) {
    float value = sineCycle(fundamental.step(increment)) * fundamentalLevel.next();
    if (hasFourth) value += sineCycle(fourth.step(increment * 4.0)) * fourthLevel.next();
    if (hasTenth) value += sineCycle(tenth.step(increment * 9.9)) * tenthLevel.next();
    if (i < malletSamples) value += malletTone.lowpass(noise.bipolar()) * mallet.next();
    return value * smoothRise(t, 0.0015) * note.velocity;
  });
}

Signal pluck(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  constexpr int kHarmonics = 8;
  constexpr double kPluckPoint = 0.23;  // near the bridge: bright, a little hollow
  constexpr double kStiffness = 0.0004;
  const double tau = 0.9 * std::pow(220.0 / note.hz, 0.4);
  const double release = 0.09;
  // A long note stops once the string has practically died: at 220 Hz the time constant is 0.9 s,
  // so a 10 s note yields 3.69 s of sound.
  const double seconds = std::min(note.heldSeconds, 4.0 * tau) + release;
  Phase phases[kHarmonics];
  double increments[kHarmonics];
  ExpDecay levels[kHarmonics];
  // The lambda also lowers this count as upper partials fade, but never below one, so the
  // fundamental is kept. If even the fundamental is too high it stays 0 and the note is silent.
  int count = 0;
  for (int k = 1; k <= kHarmonics; ++k) {
    // Stiffness stretches the upper partials: the eighth lands at about 8.10 times the fundamental
    // instead of 8.
    const double hz = note.hz * k * std::sqrt(1.0 + kStiffness * k * k);
    // Partial frequencies rise with k, so once one is too high the rest are too.
    if (!audible(hz, sr)) break;
    increments[count] = hz / sr;
    // Partials with a node near the pluck point come out weak: the fourth gets about 0.038, less
    // than the fifth at 0.047.
    const auto amplitude =
        float(std::abs(std::sin(std::numbers::pi * k * kPluckPoint)) / k * std::pow(0.85, k - 1));
    levels[count] = ExpDecay(tau / (1.0 + 0.55 * (k - 1)), sr, amplitude);
    // A random phase can start the wave away from zero; the short rise in the lambda hides that
    // jump.
    phases[count] = Phase(rng.uniform());
    ++count;
  }
  return render(seconds, sr, [&](std::size_t i, double t) {
    // Upper partials die first; stop computing them once they are inaudible.
    if (i % 64 == 0) {
      while (count > 1 && levels[count - 1].value() < 3e-4f) --count;
    }
    float value = 0.0f;
    for (int k = 0; k < count; ++k)
      value += sineCycle(phases[k].step(increments[k])) * levels[k].next();
    // The release starts from whatever level the string has decayed to when the note is let go.
    const float damp = t < note.heldSeconds ? 1.0f : smoothFall(t - note.heldSeconds, release);
    return value * smoothRise(t, 0.0015) * damp * note.velocity;
  });
}

Signal bell(const NoteParams& note, Rng& /*rng*/) {
  const int sr = note.sampleRate;
  const double seconds = std::max(note.heldSeconds, 0.2) + 1.8;
  Phase carrier, modulator, octave;
  ExpDecay brightness(0.22, sr, 1.6f), level(0.9, sr), octaveLevel(0.35, sr, 0.2f);
  const bool hasOctave = audible(note.hz * 2.0, sr);
  // Must stay as far from the end as the fall below lasts, so the tail reaches zero with the
  // buffer.
  const double fadeStart = seconds - 0.3;
  return render(seconds, sr, [&](double t) {
    // The modulation index drops from 1.85 towards 0.25, so the strike is bright and the ring
    // mellow but never a pure sine.
    const double index = brightness.next() + 0.25;
    const double modulation = index * sineCycle(modulator.step(note.hz * 3.5 / sr));
    // The index is in radians while sineCycle takes cycles, hence the division: 1.85 becomes about
    // 0.29 cycles. The sum may leave 0..1, which sineCycle wraps.
    float value = sineCycle(carrier.step(note.hz / sr) + modulation / kTwoPi) * level.next();
    if (hasOctave) value += sineCycle(octave.step(note.hz * 2.0 / sr)) * octaveLevel.next();
    const float tail = t < fadeStart ? 1.0f : smoothFall(t - fadeStart, 0.3);
    return value * smoothRise(t, 0.003) * tail * note.velocity;
  });
}

Signal musicBox(const NoteParams& note, Rng& /*rng*/) {
  const int sr = note.sampleRate;
  Phase first, third, fifth;
  ExpDecay firstLevel(0.45, sr), thirdLevel(0.18, sr, 0.22f), fifthLevel(0.07, sr, 0.07f);
  const bool hasThird = audible(note.hz * 3.0, sr);
  const bool hasFifth = audible(note.hz * 5.03, sr);
  const double increment = note.hz / sr;
  // The length is fixed; the held time is ignored.
  constexpr double kSeconds = 1.1;
  return render(kSeconds, sr, [&](double t) {
    float value = sineCycle(first.step(increment)) * firstLevel.next();
    if (hasThird) value += sineCycle(third.step(increment * 3.0)) * thirdLevel.next();
    if (hasFifth) value += sineCycle(fifth.step(increment * 5.03)) * fifthLevel.next();
    // The fall's time is negative until 0.9 s, so this relies on smoothFall holding 1 before zero.
    return value * smoothRise(t, 0.001) * smoothFall(t - (kSeconds - 0.2), 0.2) * note.velocity;
  });
}

Signal flute(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  Rng noise(rng.next());
  const Adsr envelope{0.035, 0.3, 0.85, 0.08};
  const double seconds = note.heldSeconds + envelope.release;
  // Takes the same length and rate as render below, because `level[i]` is read without a bounds
  // check.
  const std::vector<float> level = envelope.curve(note.heldSeconds, seconds, sr);
  Phase tone, vibratoPhase;
  Svf breath;
  breath.set(note.hz * 2.0, 2.0, sr);
  ExpDecay chiff(0.03, sr, 0.25f);
  return render(seconds, sr, [&](std::size_t i, double t) {
    // Depth is 0.4%, about 7 cents either way, and fades in between 0.15 and 0.40 s.
    const double vibrato =
        1.0 + 0.004 * sineCycle(vibratoPhase.step(5.2 / sr)) * smoothRise(t - 0.15, 0.25);
    const double phase = tone.step(note.hz * vibrato / sr);
    // Harmonics are multiples of one phase, so they stay locked together through the vibrato.
    float value =
        sineCycle(phase) + 0.18f * sineCycle(2.0 * phase) + 0.05f * sineCycle(3.0 * phase);
    // Breath starts at 0.30 and settles to 0.05, giving a puff at the onset.
    value += (0.05f + chiff.next()) * breath.process(noise.bipolar()).bandpass;
    return value * level[i] * note.velocity;
  });
}

Signal reed(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  Rng noise(rng.next());
  const Adsr envelope{0.03, 0.25, 0.8, 0.09};
  const double seconds = note.heldSeconds + envelope.release;
  const std::vector<float> level = envelope.curve(note.heldSeconds, seconds, sr);
  Phase tone, vibratoPhase;
  Svf body;
  // Lives outside the lambda so the pitch holds between the updates made every 16 samples.
  double hz = note.hz;
  return render(seconds, sr, [&](std::size_t i, double t) {
    // Slides up into the note, then sings with a slow, wide vibrato.
    const double vibrato = sineCycle(vibratoPhase.step(5.6 / sr));
    if (i % 16 == 0) {
      // Starts 55 cents flat and closes the gap in 60 ms: a 440 Hz note begins near 426 Hz.
      const double scoop = -55.0 * smoothFall(t, 0.06);
      hz = note.hz * cents(scoop + 11.0 * vibrato * smoothRise(t - 0.2, 0.3));
      // The cutoff follows loudness, from twice the pitch in silence to 4.4 times at the 0.8
      // sustain level.
      body.set(hz * (2.0 + 3.0 * level[i]), 1.4, sr);
    }
    const double increment = hz / sr;
    float value = body.process(pulseWave(tone.step(increment), increment, 0.32)).lowpass;
    value += 0.015f * noise.bipolar();
    return value * level[i] * note.velocity;
  });
}

Signal pad(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.25, 1.0, 0.85, 0.45};
  const double seconds = note.heldSeconds + envelope.release;
  const std::vector<float> level = envelope.curve(note.heldSeconds, seconds, sr);
  Phase low(rng.uniform()), high(rng.uniform()), sub;
  Svf tone;
  // Above 240 Hz the cutoff stops following the pitch and stays at 1200 Hz, so high notes sound
  // rounder.
  tone.set(std::min(1200.0, note.hz * 5.0), 0.7, sr);
  // The two saws sit 12 cents apart, which at 440 Hz makes them beat about three times a second.
  const double lowIncrement = note.hz * cents(-6.0) / sr;
  const double highIncrement = note.hz * cents(6.0) / sr;
  return render(seconds, sr, [&](std::size_t i, double) {
    float value = 0.5f * (sawWave(low.step(lowIncrement), lowIncrement) +
                          sawWave(high.step(highIncrement), highIncrement));
    // The sine an octave below is added after the filter, so the filter does not colour it.
    value = tone.process(value).lowpass + 0.3f * sineCycle(sub.step(note.hz * 0.5 / sr));
    return value * level[i] * note.velocity;
  });
}

Signal warmPad(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.5, 1.5, 0.9, 0.7};
  const double seconds = note.heldSeconds + envelope.release;
  const std::vector<float> level = envelope.curve(note.heldSeconds, seconds, sr);
  Phase low(rng.uniform()), high(rng.uniform()), pure;
  OnePole tone;
  tone.setCutoff(1500.0, sr);
  return render(seconds, sr, [&](std::size_t i, double) {
    // The weights can add up to 1.1 before the filter, so the level may pass 1 briefly.
    const float value = 0.35f * (triangleWave(low.step(note.hz * cents(-5.0) / sr)) +
                                 triangleWave(high.step(note.hz * cents(5.0) / sr))) +
                        0.4f * sineCycle(pure.step(note.hz / sr));
    return tone.lowpass(value) * level[i] * note.velocity;
  });
}

Signal bass(const NoteParams& note, Rng& /*rng*/) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.004, 0.25, 0.55, 0.06};
  const double seconds = note.heldSeconds + envelope.release;
  const std::vector<float> level = envelope.curve(note.heldSeconds, seconds, sr);
  Phase tone;
  Svf filter;
  // Built for a sixteenth of the sample rate because it advances once per 16 samples; at the full
  // rate the 0.08 s decay would stretch to 1.28 s.
  ExpDecay pluckOpen(0.08, sr / 16.0, 6.0f);
  const double increment = note.hz / sr;
  return render(seconds, sr, [&](std::size_t i, double) {
    // The cutoff closes from 7.5 times the pitch towards 1.5 times, which makes the plucked onset.
    if (i % 16 == 0) filter.set(note.hz * (1.5 + pluckOpen.next()), 0.9, sr);
    const double phase = tone.step(increment);
    const float value =
        filter.process(0.5f * sawWave(phase, increment)).lowpass + 0.8f * sineCycle(phase);
    return value * level[i] * note.velocity;
  });
}

Signal softBass(const NoteParams& note, Rng& /*rng*/) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.02, 0.6, 0.7, 0.15};
  const double seconds = note.heldSeconds + envelope.release;
  const std::vector<float> level = envelope.curve(note.heldSeconds, seconds, sr);
  Phase tone;
  return render(seconds, sr, [&](std::size_t i, double) {
    // One phase drives all three waves, so their mix keeps the same shape throughout the note.
    const double phase = tone.step(note.hz / sr);
    const float value =
        sineCycle(phase) + 0.25f * triangleWave(phase) + 0.1f * sineCycle(2.0 * phase);
    return value * level[i] * note.velocity;
  });
}

Signal tubaBass(const NoteParams& note, Rng& /*rng*/) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.012, 0.15, 0.6, 0.05};
  const double seconds = note.heldSeconds + envelope.release;
  const std::vector<float> level = envelope.curve(note.heldSeconds, seconds, sr);
  Phase tone;
  Svf filter;
  filter.set(note.hz * 3.0, 0.8, sr);
  return render(seconds, sr, [&](std::size_t i, double t) {
    // Starts 30 cents flat and reaches pitch within 30 ms.
    const double increment = note.hz * cents(-30.0 * smoothFall(t, 0.03)) / sr;
    const double phase = tone.step(increment);
    const float value =
        filter.process(pulseWave(phase, increment, 0.5)).lowpass + 0.4f * sineCycle(phase);
    return value * level[i] * note.velocity;
  });
}

Signal kick(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  Phase body;
  OnePole clickTone;
  clickTone.setCutoff(3000.0, sr);
  ExpDecay sweep(0.03, sr, 110.0f), level(0.11, sr), click(0.002, sr, 0.3f);
  Rng noise(rng.next());
  const std::size_t clickSamples = toSamples(0.015, sr);
  return render(0.35, sr, [&](std::size_t i, double) {
    // Pitch falls from 158 Hz towards 48 Hz with a 30 ms time constant, well ahead of the
    // loudness.
    float value = sineCycle(body.step((48.0 + sweep.next()) / sr)) * level.next();
    if (i < clickSamples) value += clickTone.lowpass(noise.bipolar()) * click.next();
    return value * note.velocity;
  });
}

Signal clap(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  Rng noise(rng.next());
  Svf filter;
  filter.set(1200.0, 1.2, sr);
  return render(0.3, sr, [&](double t) {
    // A few hands a hair apart, then the room.
    double level = 0.0;
    // Each burst is down to about 6% when the next begins 11 ms later, so the hands stay distinct.
    // The 30 ms window drops what is left of it.
    for (double start : {0.0, 0.011, 0.022}) {
      if (t >= start && t < start + 0.03) level += std::exp(-(t - start) / 0.004);
    }
    // The longer room decay starts together with the third hand.
    if (t >= 0.022) level += 0.8 * std::exp(-(t - 0.022) / 0.09);
    return filter.process(noise.bipolar()).bandpass * float(level) * note.velocity;
  });
}

Signal hat(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  Rng noise(rng.next());
  Svf filter;
  filter.set(7000.0, 0.8, sr);
  ExpDecay level(0.022, sr);
  return render(0.12, sr, [&](double) {
    return filter.process(noise.bipolar()).highpass * level.next() * note.velocity;
  });
}

Signal shaker(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  Rng noise(rng.next());
  Svf filter;
  filter.set(5500.0, 1.5, sr);
  ExpDecay level(0.035, sr);
  return render(0.15, sr, [&](double t) {
    // The rise overlaps the decay, which is already at about 0.71 when the rise completes, so the
    // peak stays below full level.
    return filter.process(noise.bipolar()).bandpass * smoothRise(t, 0.012) * level.next() *
           note.velocity;
  });
}

Signal handDrumLow(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  Phase body;
  OnePole skin;
  skin.setCutoff(400.0, sr);
  ExpDecay sweep(0.04, sr, 45.0f), level(0.2, sr), slap(0.01, sr, 0.35f);
  Rng noise(rng.next());
  const std::size_t slapSamples = toSamples(0.07, sr);
  return render(0.6, sr, [&](std::size_t i, double) {
    // The skin drops from 117 Hz towards 72 Hz, a smaller and slower sweep than the kick's.
    float value = sineCycle(body.step((72.0 + sweep.next()) / sr)) * level.next();
    if (i < slapSamples) value += skin.lowpass(noise.bipolar()) * slap.next();
    return value * note.velocity;
  });
}

Signal handDrumHigh(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  Rng noise(rng.next());
  Svf rim;
  rim.set(3200.0, 3.0, sr);
  Phase ring;
  ExpDecay rimLevel(0.018, sr), ringLevel(0.025, sr, 0.4f);
  return render(0.15, sr, [&](double) {
    float value = rim.process(noise.bipolar()).bandpass * rimLevel.next();
    // This tone fades more slowly than the rim noise, so a short pitch remains after the slap.
    value += sineCycle(ring.step(850.0 / sr)) * ringLevel.next();
    return value * note.velocity;
  });
}

Signal woodBlock(const NoteParams& note, Rng& rng) {
  const int sr = note.sampleRate;
  Rng noise(rng.next());
  Phase low, high;
  ExpDecay lowLevel(0.02, sr), highLevel(0.008, sr, 0.5f), knock(0.0015, sr, 0.15f);
  return render(0.12, sr, [&](double) {
    float value = sineCycle(low.step(950.0 / sr)) * lowLevel.next();
    // At about 2.74 times the low mode, this one is not a harmonic, so the pair sounds like wood
    // rather than a note.
    value += sineCycle(high.step(2600.0 / sr)) * highLevel.next();
    value += noise.bipolar() * knock.next();
    return value * note.velocity;
  });
}

}  // namespace vt::audio::synth::instruments
