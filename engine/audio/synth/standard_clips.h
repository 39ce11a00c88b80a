#pragma once
// The game's whole sound bank, synthesised: no audio files ship with the game.

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/clip.h"

namespace vt::audio {
class ClipCache;
}

namespace vt::audio::synth {

// Every effect and music loop by name ("bow_twang", "music_forest", ...). Effects are mono at
// 44.1 kHz, start and end in silence and are matched in loudness; "music_*" clips are stereo
// 22.05 kHz loops of 8 to 16 seconds meant to be played with loop on. Deterministic: every call
// gives the same samples.
//
// The clips make their samples on first use (their lengths are known at once), reading them
// from `cache` when it holds them and keeping what they synthesise there.
std::map<std::string, ClipPtr> makeStandardClips(std::shared_ptr<const ClipCache> cache = nullptr);

// Makes the samples of every clip in `clips` that has none yet, on `threads` threads (the
// caller's included; at least 1). Returns early, leaving the rest to first use, once `stop`
// reads true. The first failure is rethrown.
void makeAllSamples(const std::map<std::string, ClipPtr>& clips, int threads,
                    const std::atomic<bool>* stop = nullptr);

}  // namespace vt::audio::synth
