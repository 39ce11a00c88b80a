#pragma once
// The one place where the rope game reaches the sound services. Clips are named by the scene
// fields (a clip name; empty plays nothing). The shell's SoundManager and the audio listener
// are wired here once they exist; until then these calls only record what was asked, so tests
// can see it.

#include <string>
#include <vector>

namespace vt::rope {

// Plays a one-shot effect through the rope game's effect player.
void playSfx(const std::string& clip);
// Master listener volume (0 or 1 in this game).
void setListenerVolume(float volume);

// What was asked last, for tests and the state dump.
struct SoundRecord {
  static inline std::vector<std::string> played;
  static inline float listenerVolume = 1;
};

}  // namespace vt::rope
