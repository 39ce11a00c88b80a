#pragma once
// The game's whole sound bank, synthesised at start-up: no audio files ship with the game.

#include <map>
#include <string>

#include "engine/audio/clip.h"

namespace vt::audio::synth {

// Every effect and music loop by name ("bow_twang", "music_forest", ...). Effects are mono at
// 44.1 kHz, start and end in silence and are matched in loudness; "music_*" clips are stereo
// 22.05 kHz loops of 8 to 16 seconds meant to be played with loop on. Deterministic: every call
// returns the same samples. The work is spread over up to 8 threads, joined before returning.
std::map<std::string, ClipPtr> makeStandardClips();

}  // namespace vt::audio::synth
