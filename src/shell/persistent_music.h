#pragma once
// Music objects of the rope game's menus that live across scene loads, one instance each.

#include <string>

#include "engine/audio/components/audio_source.h"
#include "engine/core/ref.h"

namespace vt {

// Plays the menu music until the rope game's level scene opens, then goes away.
class musicscript : public Component {
 public:
  static inline ObjectRef instance;
  Ref<AudioSource> ad;
  std::string scene_name;  // the scene seen at the previous frame
  std::string scenenameget;

  void Start() override;
  void Update() override;
  // The level scenes are "AllLevelsNew_Gibbet 1" to "3"; any of them stops the music.
  static bool isRopeLevelScene(const std::string& scene);
};

class BGSoundScript : public Component {
 public:
  static inline Ref<BGSoundScript> instance;
  static BGSoundScript* Instance() { return instance.get(); }
  void Awake() override;
};

}  // namespace vt
