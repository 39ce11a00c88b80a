#include "engine/audio/synth/instruments.h"

#include <algorithm>
#include <cmath>

namespace vt::audio::synth::instruments {

namespace {

// Renders `seconds` of sound sample by sample; `sample(t)` is called in time order.
template <class SampleAt>
Signal render(double seconds, int sampleRate, SampleAt sample) {
  Signal out = silence(seconds, sampleRate);
  const double dt = 1.0 / sampleRate;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = sample(double(i) * dt);
  fadeEdges(out, sampleRate, 0.0, 4.0);
  return out;
}

// Partial `ratio` × f only if it stays clear of the Nyquist limit.
bool audible(double hz, int sampleRate) {
  return hz < sampleRate * 0.45;
}

double cents(double amount) {
  return std::pow(2.0, amount / 1200.0);
}

}  // namespace

Signal marimba(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  const double tau = 0.28 * std::pow(440.0 / note.hz, 0.35);
  const double seconds = std::max(note.heldSeconds, 0.1) + 4.0 * tau;
  Phase fundamental, fourth, tenth;
  OnePole malletTone;
  malletTone.setCutoff(2500.0, sr);
  const bool hasFourth = audible(note.hz * 4.0, sr);
  const bool hasTenth = audible(note.hz * 9.9, sr);
  return render(seconds, sr, [&](double t) {
    float value = sineCycle(fundamental.step(note.hz / sr)) * attackDecay(t, 0.002, tau);
    if (hasFourth) {
      value +=
          0.3f * sineCycle(fourth.step(note.hz * 4.0 / sr)) * attackDecay(t, 0.001, tau * 0.22);
    }
    if (hasTenth) {
      value +=
          0.08f * sineCycle(tenth.step(note.hz * 9.9 / sr)) * attackDecay(t, 0.001, tau * 0.08);
    }
    value += 0.25f * malletTone.lowpass(rng.bipolar()) * float(std::exp(-t / 0.003));
    return value * note.velocity;
  });
}

Signal pluck(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  constexpr int kHarmonics = 10;
  constexpr double kPluckPoint = 0.23;  // near the bridge: bright, a little hollow
  constexpr double kStiffness = 0.0004;
  const double tau = 0.9 * std::pow(220.0 / note.hz, 0.4);
  const double release = 0.09;
  const double seconds = std::min(note.heldSeconds, 4.0 * tau) + release;
  Phase phases[kHarmonics];
  double increments[kHarmonics];
  float amplitudes[kHarmonics];
  double taus[kHarmonics];
  int count = 0;
  for (int k = 1; k <= kHarmonics; ++k) {
    const double hz = note.hz * k * std::sqrt(1.0 + kStiffness * k * k);
    if (!audible(hz, sr)) break;
    increments[count] = hz / sr;
    amplitudes[count] =
        float(std::abs(std::sin(std::numbers::pi * k * kPluckPoint)) / k * std::pow(0.85, k - 1));
    taus[count] = tau / (1.0 + 0.55 * (k - 1));
    phases[count] = Phase(rng.uniform());
    ++count;
  }
  return render(seconds, sr, [&](double t) {
    float value = 0.0f;
    for (int k = 0; k < count; ++k) {
      value +=
          amplitudes[k] * sineCycle(phases[k].step(increments[k])) * float(std::exp(-t / taus[k]));
    }
    const float damp = t < note.heldSeconds ? 1.0f : smoothFall(t - note.heldSeconds, release);
    return value * smoothRise(t, 0.0015) * damp * note.velocity;
  });
}

Signal bell(const NoteSpec& note, Rng& /*rng*/) {
  const int sr = note.sampleRate;
  const double seconds = std::max(note.heldSeconds, 0.2) + 1.8;
  Phase carrier, modulator, octave;
  const bool hasOctave = audible(note.hz * 2.0, sr);
  return render(seconds, sr, [&](double t) {
    const double index = 1.6 * std::exp(-t / 0.22) + 0.25;
    const double modulation = index * sineCycle(modulator.step(note.hz * 3.5 / sr));
    const double phase = carrier.step(note.hz / sr) + modulation / kTwoPi;
    float value = sineCycle(phase - std::floor(phase)) * attackDecay(t, 0.003, 0.9);
    if (hasOctave)
      value += 0.2f * sineCycle(octave.step(note.hz * 2.0 / sr)) * attackDecay(t, 0.002, 0.35);
    return value * smoothFall(t - (seconds - 0.3), 0.3) * note.velocity;
  });
}

Signal musicBox(const NoteSpec& note, Rng& /*rng*/) {
  const int sr = note.sampleRate;
  const double seconds = 1.3;
  Phase first, third, fifth;
  const bool hasThird = audible(note.hz * 3.0, sr);
  const bool hasFifth = audible(note.hz * 5.03, sr);
  return render(seconds, sr, [&](double t) {
    float value = sineCycle(first.step(note.hz / sr)) * attackDecay(t, 0.001, 0.55);
    if (hasThird)
      value += 0.22f * sineCycle(third.step(note.hz * 3.0 / sr)) * attackDecay(t, 0.001, 0.18);
    if (hasFifth)
      value += 0.07f * sineCycle(fifth.step(note.hz * 5.03 / sr)) * attackDecay(t, 0.001, 0.07);
    return value * note.velocity;
  });
}

Signal flute(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.035, 0.3, 0.85, 0.08};
  const double seconds = note.heldSeconds + envelope.release;
  Phase tone;
  Svf breath;
  breath.set(note.hz * 2.0, 2.0, sr);
  return render(seconds, sr, [&](double t) {
    const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.2 * t) * smoothRise(t - 0.15, 0.25);
    const double phase = tone.step(note.hz * vibrato / sr);
    float value = sineCycle(phase) + 0.18f * sineCycle(2.0 * phase - std::floor(2.0 * phase)) +
                  0.05f * sineCycle(3.0 * phase - std::floor(3.0 * phase));
    const float chiff = 0.05f + 0.25f * float(std::exp(-t / 0.03));
    value += chiff * breath.process(rng.bipolar()).bandpass;
    return value * envelope.at(t, note.heldSeconds) * note.velocity;
  });
}

Signal reed(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.03, 0.25, 0.8, 0.09};
  const double seconds = note.heldSeconds + envelope.release;
  Phase tone;
  Svf body;
  std::size_t sample = 0;
  return render(seconds, sr, [&](double t) {
    // Slides up into the note, then sings with a slow, wide vibrato.
    const double scoop = -55.0 * smoothFall(t, 0.06);
    const double vibrato = 11.0 * std::sin(kTwoPi * 5.6 * t) * smoothRise(t - 0.2, 0.3);
    const double hz = note.hz * cents(scoop + vibrato);
    const float level = envelope.at(t, note.heldSeconds);
    if (sample++ % 16 == 0) body.set(hz * (2.0 + 3.0 * level), 1.4, sr);
    const double increment = hz / sr;
    const double phase = tone.step(increment);
    float value = body.process(pulseWave(phase, increment, 0.32)).lowpass;
    value += 0.015f * rng.bipolar();
    return value * level * note.velocity;
  });
}

Signal pad(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.25, 1.0, 0.85, 0.45};
  const double seconds = note.heldSeconds + envelope.release;
  Phase low(rng.uniform()), high(rng.uniform()), sub;
  Svf tone;
  tone.set(std::min(1200.0, note.hz * 5.0), 0.7, sr);
  const double lowIncrement = note.hz * cents(-6.0) / sr;
  const double highIncrement = note.hz * cents(6.0) / sr;
  return render(seconds, sr, [&](double t) {
    float value = 0.5f * (sawWave(low.step(lowIncrement), lowIncrement) +
                          sawWave(high.step(highIncrement), highIncrement));
    value = tone.process(value).lowpass + 0.3f * sineCycle(sub.step(note.hz * 0.5 / sr));
    return value * envelope.at(t, note.heldSeconds) * note.velocity;
  });
}

Signal warmPad(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.5, 1.5, 0.9, 0.7};
  const double seconds = note.heldSeconds + envelope.release;
  Phase low(rng.uniform()), high(rng.uniform()), pure;
  OnePole tone;
  tone.setCutoff(1500.0, sr);
  return render(seconds, sr, [&](double t) {
    const float value = 0.35f * (triangleWave(low.step(note.hz * cents(-5.0) / sr)) +
                                 triangleWave(high.step(note.hz * cents(5.0) / sr))) +
                        0.4f * sineCycle(pure.step(note.hz / sr));
    return tone.lowpass(value) * envelope.at(t, note.heldSeconds) * note.velocity;
  });
}

Signal bass(const NoteSpec& note, Rng& /*rng*/) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.004, 0.25, 0.55, 0.06};
  const double seconds = note.heldSeconds + envelope.release;
  Phase tone;
  Svf filter;
  std::size_t sample = 0;
  const double increment = note.hz / sr;
  return render(seconds, sr, [&](double t) {
    if (sample++ % 16 == 0) filter.set(note.hz * (1.5 + 6.0 * std::exp(-t / 0.08)), 0.9, sr);
    const double phase = tone.step(increment);
    const float value =
        filter.process(0.5f * sawWave(phase, increment)).lowpass + 0.8f * sineCycle(phase);
    return value * envelope.at(t, note.heldSeconds) * note.velocity;
  });
}

Signal softBass(const NoteSpec& note, Rng& /*rng*/) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.02, 0.6, 0.7, 0.15};
  const double seconds = note.heldSeconds + envelope.release;
  Phase tone;
  return render(seconds, sr, [&](double t) {
    const double phase = tone.step(note.hz / sr);
    const float value = sineCycle(phase) + 0.25f * triangleWave(phase) +
                        0.1f * sineCycle(2.0 * phase - std::floor(2.0 * phase));
    return value * envelope.at(t, note.heldSeconds) * note.velocity;
  });
}

Signal tubaBass(const NoteSpec& note, Rng& /*rng*/) {
  const int sr = note.sampleRate;
  const Adsr envelope{0.012, 0.15, 0.6, 0.05};
  const double seconds = note.heldSeconds + envelope.release;
  Phase tone;
  Svf filter;
  filter.set(note.hz * 3.0, 0.8, sr);
  return render(seconds, sr, [&](double t) {
    const double increment = note.hz * cents(-30.0 * smoothFall(t, 0.03)) / sr;
    const double phase = tone.step(increment);
    const float value =
        filter.process(pulseWave(phase, increment, 0.5)).lowpass + 0.4f * sineCycle(phase);
    return value * envelope.at(t, note.heldSeconds) * note.velocity;
  });
}

Signal kick(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  Phase body;
  OnePole clickTone;
  clickTone.setCutoff(3000.0, sr);
  return render(0.35, sr, [&](double t) {
    const double hz = 48.0 + 110.0 * std::exp(-t / 0.03);
    float value = sineCycle(body.step(hz / sr)) * attackDecay(t, 0.001, 0.11);
    value += 0.3f * clickTone.lowpass(rng.bipolar()) * float(std::exp(-t / 0.002));
    return value * note.velocity;
  });
}

Signal clap(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  Svf filter;
  filter.set(1200.0, 1.2, sr);
  return render(0.3, sr, [&](double t) {
    // A few hands a hair apart, then the room.
    double level = 0.0;
    for (double start : {0.0, 0.011, 0.022}) {
      if (t >= start) level += std::exp(-(t - start) / 0.004);
    }
    if (t >= 0.022) level += 0.8 * std::exp(-(t - 0.022) / 0.09);
    return filter.process(rng.bipolar()).bandpass * float(level) * smoothRise(t, 0.0005) *
           note.velocity;
  });
}

Signal hat(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  Svf filter;
  filter.set(7000.0, 0.8, sr);
  return render(0.12, sr, [&](double t) {
    return filter.process(rng.bipolar()).highpass * attackDecay(t, 0.001, 0.022) * note.velocity;
  });
}

Signal shaker(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  Svf filter;
  filter.set(5500.0, 1.5, sr);
  return render(0.15, sr, [&](double t) {
    return filter.process(rng.bipolar()).bandpass * smoothRise(t, 0.012) *
           float(std::exp(-t / 0.035)) * note.velocity;
  });
}

Signal handDrumLow(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  Phase body;
  OnePole skin;
  skin.setCutoff(400.0, sr);
  return render(0.6, sr, [&](double t) {
    const double hz = 72.0 + 45.0 * std::exp(-t / 0.04);
    float value = sineCycle(body.step(hz / sr)) * attackDecay(t, 0.002, 0.2);
    value += 0.35f * skin.lowpass(rng.bipolar()) * float(std::exp(-t / 0.01));
    return value * note.velocity;
  });
}

Signal handDrumHigh(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  Svf rim;
  rim.set(3200.0, 3.0, sr);
  Phase ring;
  return render(0.15, sr, [&](double t) {
    float value = rim.process(rng.bipolar()).bandpass * float(std::exp(-t / 0.018));
    value += 0.4f * sineCycle(ring.step(850.0 / sr)) * attackDecay(t, 0.001, 0.025);
    return value * note.velocity;
  });
}

Signal woodBlock(const NoteSpec& note, Rng& rng) {
  const int sr = note.sampleRate;
  Phase low, high;
  return render(0.12, sr, [&](double t) {
    float value = sineCycle(low.step(950.0 / sr)) * attackDecay(t, 0.0008, 0.02);
    value += 0.5f * sineCycle(high.step(2600.0 / sr)) * attackDecay(t, 0.0008, 0.008);
    value += 0.15f * rng.bipolar() * float(std::exp(-t / 0.0015));
    return value * note.velocity;
  });
}

}  // namespace vt::audio::synth::instruments
