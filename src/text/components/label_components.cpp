/*
 * Puts translated texts and their font changes on the vt::Text of the same object. Start() gets
 * the string from the public getter, which goes through fill(), and then writes it with show().
 * Calling a getter by itself changes the font but leaves the shown text alone.
 */
#include "src/text/components/label_components.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "src/text/shared_texts.h"

namespace vt::labels {

namespace {
// One reading of the language gives both the text and its font, so they always match.
std::string fill(Component& self, const text::LabelContent& content) {
  // Without a vt::Text the font step is skipped and the text is still returned. Bold is only ever
  // switched on, so a style set in the scene survives.
  if (vt::Text* label = self.getComponent<vt::Text>()) {
    if (content.font.size) label->fontSize = *content.font.size;
    if (content.font.bold) label->bold = true;
  }
  return std::string(content.text);
}
void show(Component& self, const std::string& text) {
  if (vt::Text* label = self.getComponent<vt::Text>()) label->text = text;
}
}  // namespace

void LocalizatioWatchToContinue::Start() {
  show(*this, getText());
}
std::string LocalizatioWatchToContinue::getText() {
  return fill(*this, vt::text::LocalizatioWatchToContinue::labelContent());
}

void TextLocalization::Start() {
  show(*this, getSkipLevelText());
}
std::string TextLocalization::getSkipLevelText() {
  return fill(*this, vt::text::TextLocalization::labelContent());
}

}  // namespace vt::labels
