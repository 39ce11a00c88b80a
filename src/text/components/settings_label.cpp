/*
 * Writes the text chosen by `label` into the object's vt::Text, or does nothing without one.
 */
#include "src/text/components/settings_label.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace vt::labels {

void SettingsLabel::Start() {
  if (vt::Text* shown = getComponent<vt::Text>())
    shown->text = std::string(text::settingsText(label));
}

}  // namespace vt::labels
