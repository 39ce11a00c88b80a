/*
 * Supplies the arithmetic on whole sample buffers that sits between a synthesised sound and a
 * finished clip. Lengths in seconds become sample counts through one rounding rule, so buffers
 * sized and offset here agree to the sample. Mixing, fading, offset removal and loudness matching
 * change their buffers in place and keep the length, while the last two functions hand the result
 * to Clip. Nothing is kept between calls, so the caller decides the order of the steps.
 */
#include "engine/audio/synth/signal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/synth/dsp.h"

namespace vt::audio::synth {

std::size_t toSamples(double seconds, int sampleRate) {
  // Clamping comes before the cast because converting a negative double to an unsigned type is
  // undefined. For example, 1.5 ms at 44100 Hz is 66.15 and gives 66 samples.
  return std::size_t(std::max(0.0, std::round(seconds * sampleRate)));
}

Signal silence(double seconds, int sampleRate) {
  return Signal(toSamples(seconds, sampleRate), 0.0f);
}

void mixInto(Signal& dst, const Signal& src, std::size_t offset, float gain, bool wrap) {
  // An empty destination must leave early, or the modulo below would divide by zero.
  if (dst.empty()) return;
  if (wrap) offset %= dst.size();
  std::size_t done = 0;
  while (done < src.size() && offset < dst.size()) {
    // Each pass copies up to the nearer end. With `wrap`, 5 samples at offset 8 of a 10-sample
    // buffer go in as 2 at the end and 3 at the start; a longer source keeps circling.
    const std::size_t count = std::min(src.size() - done, dst.size() - offset);
    float* out = dst.data() + offset;
    const float* in = src.data() + done;
    for (std::size_t i = 0; i < count; ++i) out[i] += in[i] * gain;
    done += count;
    if (!wrap) break;
    offset = 0;
  }
}

void fadeEdges(Signal& signal, int sampleRate, double inMs, double outMs) {
  // Both fades are capped at the signal's length; in a very short signal they overlap and their
  // gains multiply.
  const std::size_t fadeIn = std::min(signal.size(), toSamples(inMs / 1000.0, sampleRate));
  const std::size_t fadeOut = std::min(signal.size(), toSamples(outMs / 1000.0, sampleRate));
  for (std::size_t i = 0; i < fadeIn; ++i) signal[i] *= smoothRise(double(i), double(fadeIn));
  for (std::size_t i = 0; i < fadeOut; ++i) {
    signal[signal.size() - 1 - i] *= smoothRise(double(i), double(fadeOut));
  }
}

void removeDc(Signal& signal, int sampleRate) {
  OnePole lowpass;
  lowpass.setCutoff(8.0, sampleRate);
  for (float& sample : signal) sample = lowpass.highpass(sample);
}

float peakOf(const Signal& signal) {
  float peak = 0.0f;
  for (float sample : signal) peak = std::max(peak, std::abs(sample));
  return peak;
}

float rmsOf(const Signal& signal) {
  if (signal.empty()) return 0.0f;
  double squares = 0.0;
  for (float sample : signal) squares += double(sample) * sample;
  return float(std::sqrt(squares / double(signal.size())));
}

void matchLoudness(std::vector<Signal*> channels, float targetRms, float peakCeiling) {
  float peak = 0.0f;
  double squares = 0.0;
  std::size_t count = 0;
  for (const Signal* channel : channels) {
    peak = std::max(peak, peakOf(*channel));
    for (float sample : *channel) squares += double(sample) * sample;
    count += channel->size();
  }
  // A peak above zero also means a nonzero RMS, so neither division below can be by zero.
  if (peak <= 0.0f || count == 0) return;
  const float rms = float(std::sqrt(squares / double(count)));
  // The smaller gain wins. With RMS 0.05, peak 0.5, target 0.16 and ceiling 0.9, the choice is
  // between 3.2 and 1.8, so 1.8 is used and the RMS stops at 0.09. One gain for all channels keeps
  // their balance.
  const float gain = std::min(targetRms / rms, peakCeiling / peak);
  for (Signal* channel : channels) {
    for (float& sample : *channel) sample *= gain;
  }
}

ClipPtr toMonoClip(std::string name, int sampleRate, const Signal& signal) {
  return Clip::fromFloat(std::move(name), 1, sampleRate, signal);
}

ClipPtr toStereoClip(std::string name, int sampleRate, const Signal& left, const Signal& right) {
  // The loop below indexes `right` by the length of `left`, so unequal channels are refused first.
  if (left.size() != right.size()) {
    throw std::invalid_argument("clip '" + name + "': stereo channels differ in length");
  }
  Signal interleaved(left.size() * 2);
  for (std::size_t i = 0; i < left.size(); ++i) {
    interleaved[2 * i] = left[i];
    interleaved[2 * i + 1] = right[i];
  }
  return Clip::fromFloat(std::move(name), 2, sampleRate, interleaved);
}

}  // namespace vt::audio::synth
