/*
 * Provides the signal pieces a synthesiser combines: oscillators, a random generator, filters,
 * envelopes and a soft limiter. Oscillators are pure functions of a phase in cycles, from 0 up to
 * 1, which the caller advances. Filters and the generator carry state from call to call, so they
 * must be called once per sample and in order. Envelopes depend on time alone and can be read at
 * one point or filled into a whole curve.
 */
#include "engine/audio/synth/dsp.h"

#include <algorithm>
#include <array>

namespace vt::audio::synth {

namespace {

// Smooths the step of a naive waveform at a discontinuity (t in cycles since the jump).
double polyBlep(double t, double dt) {
  // The correction acts only within one sample step on either side of the jump. With dt 0.1 and t
  // 0.05 it is 0.5 + 0.5 - 0.25 - 1 = -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

const float* detail::sineTable() {
  // Built once on first use, which C++ makes thread-safe for a local static. The extra last entry
  // closes the cycle, so the entry after any index below kSineTableSize exists.
  static const auto table = [] {
    std::array<float, kSineTableSize + 1> values{};
    for (int i = 0; i <= kSineTableSize; ++i) {
      values[std::size_t(i)] = float(std::sin(kTwoPi * double(i) / double(kSineTableSize)));
    }
    return values;
  }();
  return table.data();
}

double midiToHz(double midi) {
  // Twelve notes double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

std::uint32_t Rng::next() {
  // A xorshift step: a state of zero would stay zero for ever, so the state must start non-zero.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return std::uint32_t(state_ >> 32);
}

float sawWave(double phase, double increment) {
  return float(2.0 * phase - 1.0 - polyBlep(phase, increment));
}

float pulseWave(double phase, double increment, double width) {
  double value = phase < width ? 1.0 : -1.0;
  // The rising edge sits at phase 0 and the falling edge at width, hence one correction added and
  // one subtracted.
  value += polyBlep(phase, increment);
  double shifted = phase - width;
  // Measures the phase from the falling edge, wrapped into the cycle: phase 0.1 with width 0.25
  // gives 0.85.
  if (shifted < 0.0) shifted += 1.0;
  value -= polyBlep(shifted, increment);
  // Centre the pulse so narrow widths carry no DC.
  return float(value - (2.0 * width - 1.0));
}

float triangleWave(double phase) {
  return float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
}

void OnePole::setCutoff(double hz, double sampleRate) {
  coefficient_ = float(1.0 - std::exp(-kTwoPi * std::max(hz, 1.0) / sampleRate));
}

void Svf::set(double hz, double q, double sampleRate) {
  // Stays below half the sample rate, where the tangent would run off to infinity; at 48000 Hz the
  // limit is 21600 Hz.
  const double limited = std::clamp(hz, 10.0, sampleRate * 0.45);
  const double g = std::tan(std::numbers::pi * limited / sampleRate);
  const double k = 1.0 / std::max(q, 0.05);
  k_ = float(k);
  a1_ = float(1.0 / (1.0 + g * (g + k)));
  a2_ = float(g) * a1_;
  a3_ = float(g) * a2_;
}

Svf::Outputs Svf::process(float input) {
  const float v3 = input - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  // v2 is the low-pass output and v1 the band-pass; the high-pass is what remains of the input.
  return Outputs{v2, v1, input - k_ * v1 - v2};
}

float smoothRise(double t, double seconds) {
  // These two checks also handle a length of zero, so the division below never sees it.
  if (t <= 0.0) return 0.0f;
  if (t >= seconds) return 1.0f;
  // Smoothstep: flat at both ends like a raised cosine, without the library call.
  const double x = t / seconds;
  return float(x * x * (3.0 - 2.0 * x));
}

float smoothFall(double t, double seconds) {
  return 1.0f - smoothRise(t, seconds);
}

float attackDecay(double t, double attack, double tau) {
  if (t < attack) return smoothRise(t, attack);
  // Each further tau seconds leaves about 37% of the level.
  return float(std::exp(-(t - attack) / tau));
}

float Adsr::at(double t, double held) const {
  const auto holding = [this](double time) {
    if (time < attack) return double(smoothRise(time, attack));
    return sustain + (1.0 - sustain) * std::exp(-(time - attack) / decayTau);
  };
  if (t < held) return float(holding(t));
  // The release starts from the level reached at `held`, so a note let go during its attack fades
  // without a jump.
  return float(holding(held)) * smoothFall(t - held, release);
}

std::vector<float> Adsr::curve(double held, double seconds, int sampleRate) const {
  std::vector<float> levels(std::size_t(std::max(0.0, std::round(seconds * sampleRate))));
  // Times are turned into samples here; smoothRise and smoothFall use only the ratio, so any unit
  // works.
  const double attackSamples = attack * sampleRate;
  const double releaseSamples = release * sampleRate;
  const auto heldAt = std::size_t(std::max(0.0, std::round(held * sampleRate)));
  ExpDecay decay(decayTau, sampleRate);
  float level = 0.0f;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i < heldAt) {
      if (double(i) < attackSamples) {
        level = smoothRise(double(i), attackSamples);
      } else {
        // The decay is stepped once per sample from the end of the attack, in place of an
        // exponential for each sample.
        level = float(sustain + (1.0 - sustain) * decay.next());
      }
      levels[i] = level;
    } else {
      // `level` is where the held part left off.
      levels[i] = level * smoothFall(double(i - heldAt), releaseSamples);
    }
  }
  return levels;
}

float softClip(float x) {
  // Padé approximation of tanh, exact enough and monotonic within ±3.
  const float limited = std::clamp(x, -3.0f, 3.0f);
  const float squared = limited * limited;
  // At the limit of 3 this gives 3 * 36 / 108 = 1, so the output stays within ±1.
  return limited * (27.0f + squared) / (27.0f + 9.0f * squared);
}

}  // namespace vt::audio::synth
