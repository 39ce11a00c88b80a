#pragma once
// The frame's drawing commands, recorded in order while the world and the UI draw and replayed
// later into the pixels, band by band (see Renderer). Recording keeps pointers to bitmaps: the
// sprite and text caches keep every bitmap used since the last clear alive until then.

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/affine.h"
#include "engine/render/bitmap_draw.h"
#include "engine/render/frame_view.h"
#include "engine/render/raster.h"

namespace vt {

struct Bitmap;
struct SpanKernels;

class DrawList {
 public:
  // Fills the whole frame, dropping every command before it.
  void clear(Color color);
  void fill(const PixelRect& rect, Color color);
  void bitmap(const Bitmap& source, const PixelRect& srcRect, const Affine2& sourceToFrame,
              Color tint = Color::white());
  // A bitmap draw already worked out (prepare returned true), recorded as it stands.
  void bitmap(const BitmapDraw& prepared);
  void triangles(const Bitmap* texture, std::span<const RasterVertex> vertices,
                 std::span<const int> indices);

  // Where the list stands, to drop what comes after it again (a pass drawn over).
  struct Mark {
    size_t commands, bitmaps, vertices, indices;
  };
  Mark mark() const {
    return {commands_.size(), bitmaps_.size(), vertices_.size(), indices_.size()};
  }
  void rewind(const Mark& m);

  bool empty() const { return commands_.empty(); }
  size_t size() const { return commands_.size(); }
  // Draws every command whose bounds meet `frame.clip`, clipped to it. With `cull`, what
  // later commands paint opaque is not drawn at all (the pixels are the same either way): a
  // first pass from the last command back marks, pixel by pixel, what is hidden.
  void replay(FrameView frame, bool cull = true) const;
  // Strips first, first + step, ... of `rows` rows of the frame (binned by binStrips for
  // speed), each as replay draws it; the next strip's hidden parts are found before one draws.
  void replayStrips(FrameView frame, int rows, int first, int step, bool cull = true) const;
  void reset();
  // Sorts the commands by the strips of `rows` frame rows (of a frame `height` high) their
  // bounds meet, so that replaying one such strip looks only at its own; any change to the
  // list undoes it.
  void binStrips(int rows, int height);

  // One strip's visible runs (a drawing thread's own).
  struct Visible;

 private:
  enum class Kind { Fill, Bitmap, Triangles };
  struct Command {
    Kind kind;
    PixelRect bounds;       // pixels it may touch
    uint32_t color;         // Fill: premultiplied
    PixelRect rect;         // Fill: area
    const Bitmap* texture;  // Triangles: texture or null
    size_t first, count;    // Bitmap: index in bitmaps_; Triangles: range in indices_
  };
  // One command's span on each row of `area`: f(y, RowSpan), but rows y where skip(y).
  template <class F, class Skip = NoRowSkipped>
  void forEachRow(const Command& c, const PixelRect& area, F&& f, Skip&& skip = {}) const;
  void findVisible(const PixelRect& clip, Visible& visible) const;
  void drawVisible(FrameView frame, const Visible& visible) const;
  void drawPart(const FrameView& frame, const SpanKernels& kernels, const Command& c, int y, int x0,
                int x1) const;
  // The commands meeting `clip` when it is one binned strip; false otherwise.
  bool commandsOf(const PixelRect& clip, std::span<const uint32_t>& out) const;
  std::vector<Command> commands_;
  std::vector<uint32_t> binFirst_, binItems_;  // strip s: binItems_[binFirst_[s] ...]
  int binRows_ = 0;
  bool binned_ = false;
  std::vector<BitmapDraw> bitmaps_;
  std::vector<RasterVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace vt
