#pragma once
// The background music: short stereo loops at kMusicRate, each a whole number of bars, so
// they repeat without a seam.

#include "engine/audio/clip.h"

namespace vt::audio::synth {

inline constexpr int kMusicRate = 22050;

ClipPtr menuMusic();    // bright and friendly, marimba over a pop progression
ClipPtr forestMusic();  // cheerful major, whistled melody over picked strings
ClipPtr desertMusic();  // modal, augmented-second scale, reed and hand drums over a drone
ClipPtr snowMusic();    // gentle waltz of bells and a music box
ClipPtr ropeMusic();    // bouncy, staccato plucks over an oom-pah bass

}  // namespace vt::audio::synth
