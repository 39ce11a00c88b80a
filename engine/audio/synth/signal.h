#pragma once
// Mono float buffers and the whole-buffer steps every synthesised clip goes through: mixing,
// edge fades, DC removal, loudness matching, conversion to a Clip.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/clip.h"

namespace vt::audio::synth {

using Signal = std::vector<float>;

// A silent buffer `seconds` long (rounded to whole samples).
Signal silence(double seconds, int sampleRate);
std::size_t toSamples(double seconds, int sampleRate);

// Adds src * gain into dst starting at `offset`; what would run past dst's end is dropped,
// or, with `wrap`, continues from dst's start (how a loop's ringing tails reach its head).
void mixInto(Signal& dst, const Signal& src, std::size_t offset, float gain, bool wrap = false);

// Smooth fades over the first and last few milliseconds, so a clip never starts or
// stops on a step.
void fadeEdges(Signal& signal, int sampleRate, double inMs, double outMs);

// High-pass at a few Hz so no clip carries a constant offset.
void removeDc(Signal& signal, int sampleRate);

float peakOf(const Signal& signal);
float rmsOf(const Signal& signal);

// Scales one or more channels together so their RMS reaches `targetRms`, but never so far
// that a peak passes `peakCeiling`. Silence is left alone.
void matchLoudness(std::vector<Signal*> channels, float targetRms, float peakCeiling);

ClipPtr toMonoClip(std::string name, int sampleRate, const Signal& signal);
// Both channels must be the same length.
ClipPtr toStereoClip(std::string name, int sampleRate, const Signal& left, const Signal& right);

}  // namespace vt::audio::synth
