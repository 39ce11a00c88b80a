#pragma once
// What a UI graphic needs to draw itself over the world.

#include "engine/render/affine.h"
#include "engine/render/draw_list.h"

namespace vt {

class SpriteCatalog;
class SpriteCache;
class TextEngine;
class Transform;

struct UiDrawContext {
  DrawList& draw;
  int screenHeight = 0;
  float alpha = 1;  // product of the enclosing canvas groups' alpha
  SpriteCatalog& catalog;
  SpriteCache& sprites;
  TextEngine& text;
};

// An element's own space to frame pixels (origin top-left, y down).
Affine2 uiToFrame(const Transform& transform, int screenHeight);

}  // namespace vt
