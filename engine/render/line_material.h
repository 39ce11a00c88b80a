#pragma once
// The repeating picture of a line or trail material: null for a solid line, a built-in
// pattern ("Dashed", "Dotted"), or a sprite rasterised about as tall as the line is wide.

#include <string>

namespace vt {

struct Bitmap;
struct DrawContext;

const Bitmap* lineTile(DrawContext& context, const std::string& material, float widthPixels);

}  // namespace vt
