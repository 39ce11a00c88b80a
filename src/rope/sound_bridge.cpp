#include "src/rope/sound_bridge.h"

namespace vt::rope {

namespace {
constexpr size_t kKeptClips = 64;  // a long session must not grow the record without bound
}

void playSfx(const std::string& clip) {
  if (clip.empty()) return;
  if (SoundRecord::played.size() >= kKeptClips)
    SoundRecord::played.erase(SoundRecord::played.begin());
  SoundRecord::played.push_back(clip);
}

void setListenerVolume(float volume) { SoundRecord::listenerVolume = volume; }

}  // namespace vt::rope
