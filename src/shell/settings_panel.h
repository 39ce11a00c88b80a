#pragma once
// The hub's settings panel: sound volume, music on or off, fullscreen and reduce motion, the
// player's own choices (engine/core/preferences.h), which the app keeps in the settings file
// rather than in the game's save. Open() shows `panel` with the controls set from the current
// choices; a change takes effect at once; Close() or the back key hides it.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace vt {

class SettingsPanel : public Component {
 public:
  ObjectRef panel;
  Ref<Slider> volume;  // 0..1
  Ref<Toggle> music, fullscreen, reduceMotion;

  void Open();
  void Close();

  void Start() override;
  void Update() override;

 private:
  void showChoices();
  void takeChoices();
};

}  // namespace vt
