#pragma once
// An axis-aligned box in its object's local space: `size` centred on `offset`.

#include "engine/physics/collider2d.h"

namespace vt {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  LocalShape2D localShape() const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace vt
