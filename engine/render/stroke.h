#pragma once
// Polyline strokes for line and trail renderers: mitred joins, a one-pixel soft edge on both
// sides, colour and width varying along the line, and an optional tile texture repeated along
// it (u counts tiles; the texture's height spans the stroke's width).

#include <span>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace vt {

struct Bitmap;

struct StrokePoint {
  Vec2 position;    // frame pixels
  float width = 1;  // pixels
  Color color = Color::white();
  float u = 0;  // tiles along the line, increasing
};

void drawStroke(DrawList& draw, std::span<const StrokePoint> points, const Bitmap* tile);

}  // namespace vt
