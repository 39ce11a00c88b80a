#pragma once
// Base of the components that draw in the world. Sorting: by layer ("Background", "Default",
// "Foreground"), then `sortingOrder` inside the layer, then farther z first, then the order
// they were enabled in.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/affine.h"

namespace vt {

struct DrawContext;

// 0 Background, 1 Default, 2 Foreground; -1 for another name.
inline int sortingLayerIndex(std::string_view name) {
  if (name == "Default" || name.empty()) return 1;
  if (name == "Background") return 0;
  if (name == "Foreground") return 2;
  return -1;
}

class Renderer2D : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Draws into the frame; called only while enabled in an active object.
  virtual void draw(DrawContext& context) = 0;
  // The world rectangle this draws into; false when unknown (then it is never culled).
  virtual bool worldBounds(Vec2& min, Vec2& max) const;
  // The same as seen by drawing through `context` (whose catalog a sprite is looked up in,
  // instead of the current engine's).
  virtual bool cullBounds(const DrawContext& context, Vec2& min, Vec2& max) const {
    (void)context;
    return worldBounds(min, max);
  }
  // Inside the view of an enabled camera of its world (false without bounds or cameras).
  bool isVisible() const;
  // The layer index, with unknown names drawn as "Default" (logged once per name).
  int layerIndex() const {
    int i = sortingLayerIndex(sortingLayerName);
    return i >= 0 ? i : unknownLayer();
  }
  uint64_t enableSequence() const { return sequence_; }
  // worldAffine of its transform, worked out again only when the transform or a parent has
  // changed since (most of a scene stands still).
  const Affine2& placement() const {
    // No transform anywhere has changed since it was last known good: no chain to walk.
    if (placedBy_ && placedAt_ == Transform::currentStamp()) return placement_;
    return place();
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  const Affine2& place() const;
  int unknownLayer() const;  // logs the name once; drawn as Default
  uint64_t sequence_ = 0;
  mutable Affine2 placement_;
  mutable const Transform* placedBy_ = nullptr;  // null: not worked out
  mutable uint64_t placedAt_ = 0;                // the stamp it holds for
};

}  // namespace vt
