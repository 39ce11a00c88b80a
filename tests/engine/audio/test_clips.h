#pragma once
// Clips the audio tests play: a sine of a given length, made in code.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/clip.h"

namespace vt::audio::testing {

inline ClipPtr sineClip(double seconds, double hz = 440.0, float amplitude = 0.5f,
                        int sampleRate = 22050, std::string name = "sine") {
  std::vector<float> samples(std::size_t(seconds * sampleRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * float(std::sin(2.0 * std::numbers::pi * hz * double(i) / sampleRate));
  }
  return Clip::fromFloat(std::move(name), 1, sampleRate, samples);
}

}  // namespace vt::audio::testing
