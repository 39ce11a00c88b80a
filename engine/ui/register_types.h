#pragma once

namespace vt {

// Registers the UI components under their scene-file names (Canvas, RectTransform, Image,
// Text, Button, Slider, Toggle, CanvasGroup); idempotent.
void registerUiTypes();

}  // namespace vt
