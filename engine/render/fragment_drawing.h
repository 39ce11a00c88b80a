#pragma once
// Drawing of shattered-sprite pieces (engine/physics/shatter_fragment.h): each piece is its
// sprite's picture clipped to the piece's polygon, placed by the piece's transform.

namespace vt {

class ShatterFragment;
struct DrawContext;

void drawShatterFragment(DrawContext& context, const ShatterFragment& fragment);
// Gives physics what an object shows (sprite, tint, size, pivot, sorting), so the pieces of a
// shattered sprite look like it. Installed by registerRenderTypes().
void installShatterSpriteSource();

}  // namespace vt
