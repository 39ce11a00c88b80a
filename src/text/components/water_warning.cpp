/*
 * Sets up the warning's text mesh and lowers its opacity as time passes. Start() and StartFading()
 * both set the start time from which Update() works out the time left.
 */
#include "src/text/components/water_warning.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/text_mesh.h"
#include "src/core/global.h"
#include "src/text/slingshot_texts.h"

namespace vt::labels {

void RenderText::Start() {
  TextMesh* mesh = getComponent<TextMesh>();
  if (mesh) {
    // Levels without a warning keep the mesh's own text.
    if (auto warning = text::RenderText::waterWarningText(Global::currentLevel))
      mesh->text = std::string(*warning);
    mesh->sortingLayerName = "Foreground";
    mesh->sortingOrder = 50;
  }
  startTime = Time::time();
  isFading = true;
}

void RenderText::StartFading(int fadeTimeInput) {
  fadeTime = fadeTimeInput;
  startTime = Time::time();
  isFading = true;
}

void RenderText::Update() {
  timeLeft = float(fadeTime) - (Time::time() - startTime);
  // With fadeTime 10 and 4 seconds gone, timeLeft is 6 and alpha 0.6.
  if (timeLeft > 0 && fadeTime > 0) {
    if (TextMesh* mesh = getComponent<TextMesh>())
      mesh->color = Color{textColor.r, textColor.g, textColor.b, timeLeft / float(fadeTime)};
  } else {
    isFading = false;
  }
}

}  // namespace vt::labels
