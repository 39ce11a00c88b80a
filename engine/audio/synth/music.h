#pragma once
// The background music: short stereo loops at kMusicRate, each a whole number of bars, so
// they repeat without a seam.

#include "engine/audio/clip.h"

namespace vt::audio::synth {

inline constexpr int kMusicRate = 22050;

// A loop's name and shape, which fix its length before it is rendered.
struct MusicLoop {
  const char* name;
  double bpm;
  int beatsPerBar;
  int bars;
  std::size_t frames() const;
};

inline constexpr MusicLoop kMenuLoop{"music_menu", 128.0, 4, 8};
inline constexpr MusicLoop kForestLoop{"music_forest", 126.0, 4, 8};
inline constexpr MusicLoop kDesertLoop{"music_desert", 124.0, 4, 8};
inline constexpr MusicLoop kSnowLoop{"music_snow", 96.0, 3, 8};
inline constexpr MusicLoop kRopeLoop{"music_rope", 124.0, 4, 8};

ClipPtr menuMusic();    // bright and friendly, marimba over a pop progression
ClipPtr forestMusic();  // cheerful major, whistled melody over picked strings
ClipPtr desertMusic();  // modal, augmented-second scale, reed and hand drums over a drone
ClipPtr snowMusic();    // gentle waltz of bells and a music box
ClipPtr ropeMusic();    // bouncy, staccato plucks over an oom-pah bass

}  // namespace vt::audio::synth
