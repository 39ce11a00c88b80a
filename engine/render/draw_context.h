#pragma once
// What a renderer component needs to draw itself into the frame for one camera.

#include <cstdint>

#include "engine/render/affine.h"
#include "engine/render/draw_list.h"

namespace vt {

class SpriteCatalog;
class SpriteCache;
class TextEngine;
class Transform;

struct DrawContext {
  DrawList& draw;           // the frame's commands
  Affine2 worldToFrame;     // world x-y to frame pixels (y down)
  float pixelsPerUnit = 1;  // frame pixels per world unit
  SpriteCatalog& catalog;
  SpriteCache& sprites;
  TextEngine& text;
  Vec2 viewMin, viewMax;  // the world rectangle the camera shows
  // This camera's pass over the world, a number no other pass has (0: none): what a renderer
  // looked up while culling still holds when it draws in the same pass.
  uint64_t pass = 0;
};

// A transform's local x-y plane to world x-y, as seen along z (parents' rotation, scale and
// skew included).
Affine2 worldAffine(const Transform& transform);

}  // namespace vt
