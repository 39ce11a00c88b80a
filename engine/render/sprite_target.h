#pragma once
// Something that shows one sprite at a time and lets an Animator choose it (a sprite
// renderer, a UI image).

#include "engine/render/sprite.h"

namespace vt {

class SpriteTarget {
 public:
  virtual ~SpriteTarget() = default;
  virtual const Sprite& shownSprite() const = 0;
  virtual void showSprite(const Sprite& sprite) = 0;
};

}  // namespace vt
