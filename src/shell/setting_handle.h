#pragma once
// Ties a settings slider to the stored "sound" switch: the slider starts from the store, and
// the store follows the slider every frame.

#include "engine/core/ref.h"
#include "engine/ui/slider.h"

namespace vt {

class settinghandle : public Component {
 public:
  static inline ObjectRef instance;  // declared by the game, never assigned
  Ref<Slider> music;                 // unused
  Ref<Slider> sound;

  void Awake() override;
  void Update() override;
};

}  // namespace vt
