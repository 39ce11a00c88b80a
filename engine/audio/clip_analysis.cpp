/*
 * Measures a clip in two ways: directly on its samples for level, offset and steps, and through a
 * Fourier transform for brightness. analyzeClip makes one pass over the interleaved samples, hands
 * the clip to spectralCentroid, then walks each channel for the steps. The centroid mixes the
 * channels to mono, adds up the magnitude spectra of windows spread over the clip and takes their
 * weighted mean frequency. Asking for the figures makes the samples of a clip that has none yet.
 */
#include "engine/audio/clip_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace vt::audio {

namespace {

constexpr std::size_t kWindow = 2048;

// In-place radix-2 FFT; size must be a power of two.
void fft(std::vector<std::complex<double>>& values) {
  const std::size_t n = values.size();
  // Puts the values in bit-reversed order, with j counting in reversed bits. For n = 8, index 1
  // (001) swaps with 4 (100) and 3 with 6; i < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(values[i], values[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2.0 * std::numbers::pi / double(length);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> twiddle(1.0, 0.0);
      for (std::size_t k = 0; k < length / 2; ++k) {
        // Copied, not referenced, because its slot is overwritten before the difference is taken.
        const auto even = values[start + k];
        const auto& rawOdd = values[start + k + length / 2];
        // Written out: std::complex's operator* checks for NaN/inf and is far slower.
        const std::complex<double> odd(
            rawOdd.real() * twiddle.real() - rawOdd.imag() * twiddle.imag(),
            rawOdd.real() * twiddle.imag() + rawOdd.imag() * twiddle.real());
        values[start + k] = even + odd;
        values[start + k + length / 2] = even - odd;
        twiddle = {twiddle.real() * step.real() - twiddle.imag() * step.imag(),
                   twiddle.real() * step.imag() + twiddle.imag() * step.real()};
      }
    }
  }
}

// Long clips are sampled with at most this many windows, spread evenly.
constexpr std::size_t kMaxWindows = 96;

double spectralCentroid(const Clip& clip) {
  const std::size_t frames = clip.frameCount();
  const auto channels = std::size_t(clip.channels());
  const auto samples = clip.samples();
  // Padding short clips with zeros to a full window gives at least one block and keeps mono.size()
  // - kWindow from wrapping below zero.
  std::vector<double> mono(std::max(frames, kWindow), 0.0);
  for (std::size_t f = 0; f < frames; ++f) {
    double sum = 0.0;
    for (std::size_t c = 0; c < channels; ++c) sum += samples[f * channels + c];
    mono[f] = sum / (32768.0 * double(channels));
  }

  std::vector<double> magnitude(kWindow / 2, 0.0);
  std::vector<std::complex<double>> block(kWindow);
  // Windows overlap by half until that would take more than kMaxWindows. For 441000 frames the hop
  // is 438952 / 96 + 1 = 4573, which gives 96 windows.
  const std::size_t hop = std::max(kWindow / 2, (mono.size() - kWindow) / kMaxWindows + 1);
  for (std::size_t start = 0; start + kWindow <= mono.size(); start += hop) {
    for (std::size_t i = 0; i < kWindow; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / kWindow);
      block[i] = mono[start + i] * hann;
    }
    fft(block);
    for (std::size_t k = 0; k < kWindow / 2; ++k) magnitude[k] += std::abs(block[k]);
  }

  double weighted = 0.0;
  double total = 0.0;
  // Bin 0 is the constant offset and is left out. At 44100 Hz a bin is about 21.5 Hz wide, so bin
  // 100 counts as 2153 Hz.
  for (std::size_t k = 1; k < kWindow / 2; ++k) {
    weighted += magnitude[k] * double(k) * clip.sampleRate() / double(kWindow);
    total += magnitude[k];
  }
  return total > 0.0 ? weighted / total : 0.0;
}

}  // namespace

ClipStats analyzeClip(const Clip& clip) {
  ClipStats stats;
  const auto samples = clip.samples();
  // An empty clip keeps the zero defaults; going on would divide by zero and wrap frames - 1.
  if (samples.empty()) return stats;

  double sum = 0.0;
  double squares = 0.0;
  for (std::int16_t raw : samples) {
    const double value = raw / 32768.0;
    stats.peak = std::max(stats.peak, float(std::abs(value)));
    sum += value;
    squares += value * value;
  }
  stats.rms = float(std::sqrt(squares / double(samples.size())));
  stats.dcOffset = float(sum / double(samples.size()));
  stats.spectralCentroidHz = spectralCentroid(clip);

  const std::size_t frames = clip.frameCount();
  for (int c = 0; c < clip.channels(); ++c) {
    stats.loopSeamStep =
        std::max(stats.loopSeamStep, std::abs(clip.sampleAt(frames - 1, c) - clip.sampleAt(0, c)));
    for (std::size_t f = 1; f < frames; ++f) {
      stats.largestInnerStep =
          std::max(stats.largestInnerStep, std::abs(clip.sampleAt(f, c) - clip.sampleAt(f - 1, c)));
    }
  }
  return stats;
}

}  // namespace vt::audio
