#pragma once
// A hanging bottle: it shatters when it lands on an object tagged "ground".

#include <string>

#include "engine/audio/components/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::rope {

class VictimBottle : public Component {
 public:
  ObjectRef TutorialPopUp;
  AudioClipRef bottleBreakSound;
  bool shattered = false;  // set once the sprite was replaced by fragments

  void OnCollisionEnter2D(const Collision2D& collision) override;
  void closeTutorialPopup();
};

}  // namespace vt::rope
