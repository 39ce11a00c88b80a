#pragma once
// Building blocks for procedural sounds: deterministic noise, band-limited oscillators,
// filters and envelopes. Everything works on float samples at a rate the caller passes in.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace vt::audio::synth {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Equal-tempered pitch, A4 (69) = 440 Hz.
double midiToHz(double midi);

// Seeded xorshift noise, so every start-up synthesises the very same sounds.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t next();
  float uniform() { return float(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float bipolar() { return uniform() * 2.0f - 1.0f; }                    // [-1, 1)
  float range(float low, float high) { return low + (high - low) * uniform(); }

 private:
  std::uint64_t state_;
};

namespace detail {
inline constexpr int kSineTableSize = 4096;
// kSineTableSize + 1 entries of one sine cycle (the last repeats the first).
const float* sineTable();
}  // namespace detail

// sin(2π·phase) from a table with linear interpolation; phase in cycles (any value).
inline float sineCycle(double phase) {
  static const float* const table = detail::sineTable();
  if (phase < 0.0 || phase >= 1.0) {
    // Truncation is a single instruction where floor() is a library call.
    phase -= double(static_cast<long long>(phase));
    if (phase < 0.0) phase += 1.0;
    if (phase >= 1.0) phase = 0.0;  // a tiny negative phase rounds up to 1
  }
  const double position = phase * detail::kSineTableSize;
  const int index = int(position);
  const float fraction = float(position - index);
  return table[index] + (table[index + 1] - table[index]) * fraction;
}

// exp(-t / tau) at successive samples, by recurrence (cheap enough for every partial).
class ExpDecay {
 public:
  ExpDecay() = default;  // silent
  ExpDecay(double tau, double sampleRate, float start = 1.0f)
      : value_(start), factor_(float(std::exp(-1.0 / (tau * sampleRate)))) {}
  float next() {
    const float current = value_;
    value_ *= factor_;
    return current;
  }
  float value() const { return value_; }

 private:
  float value_ = 0.0f;
  float factor_ = 1.0f;
};

// A phase accumulator in cycles.
class Phase {
 public:
  explicit Phase(double start = 0.0) : value_(start - std::floor(start)) {}
  // Returns the current phase, then moves on by `increment` cycles (hz / sampleRate).
  double step(double increment) {
    const double current = value_;
    value_ += increment;
    if (value_ >= 1.0 || value_ < 0.0) value_ -= std::floor(value_);
    return current;
  }

 private:
  double value_;
};

// Band-limited (polyBLEP) waveforms; `increment` is hz / sampleRate.
float sawWave(double phase, double increment);
float pulseWave(double phase, double increment, double width);
float triangleWave(double phase);

// One-pole smoother: lowpass() follows the input, highpass() is what it leaves behind.
class OnePole {
 public:
  void setCutoff(double hz, double sampleRate);
  float lowpass(float input) { return state_ += coefficient_ * (input - state_); }
  float highpass(float input) { return input - lowpass(input); }

 private:
  float coefficient_ = 1.0f;
  float state_ = 0.0f;
};

// Trapezoidal state-variable filter (stable under fast cutoff sweeps). q ~0.5 is gentle,
// 5+ rings.
class Svf {
 public:
  struct Outputs {
    float lowpass;
    float bandpass;
    float highpass;
  };
  void set(double hz, double q, double sampleRate);
  Outputs process(float input);

 private:
  float k_ = 2.0f;
  float a1_ = 1.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// 0 → 1 over `seconds` along an S-curve with no corner at either end.
float smoothRise(double t, double seconds);
// 1 → 0 over `seconds`, the mirror of smoothRise.
float smoothFall(double t, double seconds);

// Quick rise then exponential decay with time constant `tau`.
float attackDecay(double t, double attack, double tau);

// Note envelope: rise over `attack`, decay towards `sustain` with time constant `decayTau`
// while the note is held, then fall to exactly 0 over `release` once `held` seconds passed.
struct Adsr {
  double attack = 0.01;
  double decayTau = 0.2;
  double sustain = 0.7;
  double release = 0.1;
  float at(double t, double held) const;
  // at() for every sample of `seconds` at `sampleRate`, computed incrementally.
  std::vector<float> curve(double held, double seconds, int sampleRate) const;
};

// Gentle saturation, unity slope at 0, approaches ±1.
float softClip(float x);

}  // namespace vt::audio::synth
