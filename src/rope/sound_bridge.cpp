#include "src/rope/sound_bridge.h"

#include "engine/audio/components/audio_system.h"
#include "src/shell/sound_manager.h"

namespace vt::rope {

namespace {
constexpr size_t kKeptClips = 64;  // a long session must not grow the record without bound
}

void playSfx(const AudioClipRef& clip) {
  if (!clip.valid()) return;
  if (SoundRecord::played.size() >= kKeptClips)
    SoundRecord::played.erase(SoundRecord::played.begin());
  SoundRecord::played.push_back(clip.name);
  SoundManager::PlaySfx(clip);
}

void setListenerVolume(float volume) {
  SoundRecord::listenerVolume = volume;
  AudioListener::setVolume(volume);
}

}  // namespace vt::rope
