#pragma once
// A label of the settings panel that fills itself, once before its first frame, with its text
// in the device language.

#include "engine/core/component.h"
#include "src/text/settings_texts.h"

namespace vt::labels {

class SettingsLabel : public Component {
 public:
  text::SettingsText label = text::SettingsText::Title;
  void Start() override;
};

}  // namespace vt::labels
