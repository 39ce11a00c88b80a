/*
 * Works out how many screen pixels one canvas unit covers and places the canvas object to match.
 * fitScreen stores the scale and rectangle that the accessors return until its next call.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/enabled_list.h"

namespace vt {

float Canvas::scaleFor(int w, int h) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(1e-4f, scaleFactor);
  float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
  float sw = float(std::max(1, w)) / rw, sh = float(std::max(1, h)) / rh;
  if (screenMatchMode == ScreenMatchMode::Expand) {
    if (portraitWidth > 0 && portraitWidth < rw) {
      // Linear in the aspect, so the scale never jumps while a window is resized.
      constexpr float kLandscape = 4.0f / 3, kPortrait = 9.0f / 16;
      float aspect = float(std::max(1, w)) / float(std::max(1, h));
      // 0 at 4:3 or wider, 1 at 9:16 or taller; a square window gives 0.333 / 0.771 = 0.43.
      float t = mathf::clamp01((kLandscape - aspect) / (kLandscape - kPortrait));
      sw = float(std::max(1, w)) / (rw + (portraitWidth - rw) * t);
    }
    return std::min(sw, sh);
  }
  // In logarithms opposite ratios cancel: 2 and 0.5 mixed at 0.5 give 1, where a plain average
  // gives 1.25.
  float lw = std::log2(sw), lh = std::log2(sh);
  float m = mathf::clamp01(matchWidthOrHeight);
  return std::exp2(lw + (lh - lw) * m);
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().getComponent<Canvas>()) return false;
  return true;
}

void Canvas::fitScreen(int w, int h) {
  scale_ = scaleFor(w, h);
  Vec2 size{float(w) / scale_, float(h) / scale_};
  rect_ = {size * -0.5f, size * 0.5f};
  Transform& t = transform();
  Vec3 z = t.position();
  t.setPosition({float(w) / 2, float(h) / 2, z.z});
  t.setRotation(Quat::identity());
  Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3{1, 1, 1};
  // Dividing by the parent's scale cancels it; a scale of almost zero counts as 1 to avoid
  // dividing by zero.
  auto safe = [](float s) { return std::fabs(s) < 1e-9f ? 1.0f : s; };
  t.setLocalScale({scale_ / safe(parentScale.x), scale_ / safe(parentScale.y), 1});
}

void Canvas::OnEnable() {
  EnabledList<Canvas>::add(this);
}
void Canvas::OnDisable() {
  EnabledList<Canvas>::remove(this);
}

}  // namespace vt
