#pragma once
// The frame's drawing commands, recorded in order while the world and the UI draw and replayed
// later into the pixels, band by band (see Renderer). Recording keeps pointers to bitmaps: the
// sprite and text caches keep every bitmap used since the last clear alive until then.

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/affine.h"
#include "engine/render/frame_view.h"
#include "engine/render/raster.h"

namespace vt {

struct Bitmap;

class DrawList {
 public:
  // Fills the whole frame, dropping every command before it.
  void clear(Color color);
  void fill(const PixelRect& rect, Color color);
  void bitmap(const Bitmap& source, const PixelRect& srcRect, const Affine2& sourceToFrame,
              Color tint = Color::white());
  void triangles(const Bitmap* texture, std::span<const RasterVertex> vertices,
                 std::span<const int> indices);

  // Where the list stands, to drop what comes after it again (a pass drawn over).
  struct Mark {
    size_t commands, vertices, indices;
  };
  Mark mark() const { return {commands_.size(), vertices_.size(), indices_.size()}; }
  void rewind(const Mark& m);

  bool empty() const { return commands_.empty(); }
  size_t size() const { return commands_.size(); }
  // Draws every command whose bounds meet `frame.clip`, clipped to it. With `cull`, what
  // later opaque commands cover is not drawn at all (the pixels are the same either way).
  void replay(FrameView frame, bool cull = true) const;
  void reset();

 private:
  enum class Kind { Fill, Bitmap, Triangles };
  struct Command {
    Kind kind;
    PixelRect bounds;  // pixels it may touch
    PixelRect opaque;  // pixels it surely paints opaque (may be empty)
    Color color;
    PixelRect rect;        // Fill: area; Bitmap: source rectangle
    const Bitmap* bitmap;  // Bitmap: source; Triangles: texture or null
    Affine2 map;           // Bitmap
    size_t first, count;   // Triangles: range in indices_
  };
  // For each command, the columns of each group of rows in `clip` that later commands cover.
  void findCovered(const FrameView& frame, int columnWidth, int groups,
                   std::vector<uint64_t>& masks) const;
  std::vector<Command> commands_;
  std::vector<RasterVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace vt
