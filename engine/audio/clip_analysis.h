#pragma once
// Level and brightness figures for a clip: what tests and the sound designer check to see a
// clip is loud enough, does not clip and sits where it should in the spectrum.

#include "engine/audio/clip.h"

namespace vt::audio {

struct ClipStats {
  float peak = 0.0f;  // largest |sample|, 0..1 (full scale is 1)
  float rms = 0.0f;   // over all channels and the whole clip
  float dcOffset = 0.0f;
  // Magnitude-weighted mean frequency of the channels' average, in Hz (0 for silence).
  double spectralCentroidHz = 0.0;
  // How far apart the last and first frames are (largest over channels), next to the largest
  // step between neighbouring frames inside the clip: a loop plays seamlessly when the first
  // is no bigger than the steps the clip already takes.
  float loopSeamStep = 0.0f;
  float largestInnerStep = 0.0f;
};

ClipStats analyzeClip(const Clip& clip);

}  // namespace vt::audio
