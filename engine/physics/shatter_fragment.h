#pragma once
// One piece of a shattered sprite, on each fragment object SpriteShatter makes.
//
// Contract with the renderer: draw the sprite `sprite`, tinted `tint`, as a filled polygon
// whose corner i lies at localPolygon[i] in this object's local space (world units, so the
// object's transform places it) and samples the sprite image at uvPolygon[i]. UVs run 0..1
// across the whole sprite image with the origin at its bottom-left and v pointing up. A
// mirrored source object is already mirrored in localPolygon. Draw it in `sortingLayer` at
// `sortingOrder`, as the shattered sprite was.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vt {

class ShatterFragment : public Component {
 public:
  std::string sprite;
  Color tint = Color::white();
  std::vector<Vec2> uvPolygon;
  std::vector<Vec2> localPolygon;
  std::string sortingLayer;
  int sortingOrder = 0;
  std::string sourceName;  // name of the object it broke off

  // The enabled fragments of every world, in the order they were enabled: drawing reads them
  // instead of searching every object of the world each frame.
  static const std::vector<ShatterFragment*>& enabled() { return enabledList(); }
  void OnEnable() override { enabledList().push_back(this); }
  void OnDisable() override { std::erase(enabledList(), this); }

 private:
  static std::vector<ShatterFragment*>& enabledList() {
    static std::vector<ShatterFragment*> list;
    return list;
  }
};

}  // namespace vt
