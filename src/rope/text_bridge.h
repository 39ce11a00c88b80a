#pragma once
// Writes a text to a scene object's text display: a world text (TextMesh) or a UI Text. An
// object with neither keeps the text in a TextValue component, so the state dump and tests
// can read it either way.

#include <string>

#include "engine/core/component.h"

namespace vt::rope {

// The text last written to an object that has no text display of its own.
class TextValue : public Component {
 public:
  std::string text;
};

// Sets the text shown by `target`; a missing target is skipped.
void setText(GameObject* target, const std::string& text);
// The text `target` shows, empty when none.
std::string textOf(const GameObject* target);

}  // namespace vt::rope
