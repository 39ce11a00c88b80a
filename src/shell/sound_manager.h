#pragma once
// The rope game's sound service: one music output and one effects output that it adds to its
// own object, clip pools searched by name, and volumes driven by GlobalValue's switches.

#include <string>
#include <vector>

#include "engine/audio/components/audio_source.h"
#include "engine/core/ref.h"

namespace vt {

class SoundManager : public Component {
 public:
  static inline Ref<SoundManager> instance;

  std::vector<AudioClipRef> musics;
  std::vector<AudioClipRef> sounds;
  Ref<AudioSource> musicAudio;
  Ref<AudioSource> soundFx;

  // Volumes of the live instance's outputs; 0 without one.
  static float MusicVolume();
  static void setMusicVolume(float volume);
  static float SoundVolume();
  static void setSoundVolume(float volume);

  // Plays a clip once on the effects output at volume scale SoundVolume.
  static void PlaySfx(const AudioClipRef& clip);
  static void PlaySfx(const std::string& nameSound);
  static void PlayMusic(const std::string& nameMusic);
  void PlaySound(const std::string& name, const std::vector<AudioClipRef>& pool,
                 AudioSource* output);
  void PlaySound(const AudioClipRef& clip, AudioSource* output);

  void Awake() override;
  void Start() override;
};

}  // namespace vt
