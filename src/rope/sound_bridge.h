#pragma once
// The one place where the rope game reaches the sound services: effects go through the
// shell's SoundManager.PlaySfx, the master volume through the audio listener. The last clips
// asked for are also kept, for tests and the state dump.

#include <string>
#include <vector>

#include "engine/audio/components/audio_clip_ref.h"

namespace vt::rope {

// Plays a one-shot effect through the rope game's effect player; an empty clip plays nothing.
void playSfx(const AudioClipRef& clip);
// Master listener volume (0 or 1 in this game).
void setListenerVolume(float volume);

struct SoundRecord {
  static inline std::vector<std::string> played;  // the most recent clip names, oldest first
  static inline float listenerVolume = 1;
};

}  // namespace vt::rope
