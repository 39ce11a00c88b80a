#pragma once
// Writes a text to a scene object's text display (UI text or world text). The UI layer's
// text component is wired here; the last text written per object is also kept in a small
// TextValue component so the state dump and tests can read it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::rope {

// The text last written to its object through setText().
class TextValue : public Component {
 public:
  std::string text;
};

// Sets the text shown by `target`; a missing target is skipped.
void setText(GameObject* target, const std::string& text);
// The text last set on `target`, empty when none.
std::string textOf(const GameObject* target);

}  // namespace vt::rope
