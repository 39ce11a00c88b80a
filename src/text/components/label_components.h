#pragma once
// Labels that fill themselves, once before their first frame, with a translated text and the
// font change their language needs: the continue-by-watching offer and the skip-level button.

#include <string>

#include "engine/core/component.h"

namespace vt::labels {

class LocalizatioWatchToContinue : public Component {
 public:
  void Start() override;
  // The watch-to-continue text; also adjusts the font of the label on this object.
  std::string getText();
};

class TextLocalization : public Component {
 public:
  void Start() override;
  // The skip-level text; also adjusts the font of the label on this object.
  std::string getSkipLevelText();
};

}  // namespace vt::labels
