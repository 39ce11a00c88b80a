#pragma once
// Room reverb and echo over a stereo pair of buffers. With `wrap` the buffers are treated as
// a loop: the effect first runs over the loop's last seconds, so the tail from the loop's end
// is already ringing at its start and the seam cannot be heard.

#include "engine/audio/synth/signal.h"

namespace vt::audio::synth {

struct ReverbSettings {
  float roomSize = 0.5f;  // 0..1: longer tail
  float damping = 0.4f;   // 0..1: darker tail
  float wet = 0.25f;      // level of the reverb added on top of the dry signal
};

// Adds reverb of `input` (mono send, same length as left/right) into left and right.
void addReverb(const Signal& input, Signal& left, Signal& right, int sampleRate,
               const ReverbSettings& settings, bool wrap);

struct EchoSettings {
  double delaySeconds = 0.3;
  float feedback = 0.35f;
  float wet = 0.3f;
  float toneHz = 3000.0f;  // each repeat is a little darker
};

// Adds echoes of `input` into left (first repeat) and right (offset by half a delay).
void addEcho(const Signal& input, Signal& left, Signal& right, int sampleRate,
             const EchoSettings& settings, bool wrap);

}  // namespace vt::audio::synth
