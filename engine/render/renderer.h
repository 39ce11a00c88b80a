#pragma once
// The frame being drawn: an SDL surface of opaque ARGB8888 pixels in memory, drawn by the
// software rasteriser (engine/render/raster.h). It needs no window and no video driver, so
// headless runs, screenshots and tests draw exactly what a window shows; a Window presents
// it (engine/render/window.h).

#include <filesystem>
#include <string>

#include "engine/core/math.h"
#include "engine/render/frame_view.h"
#include "engine/render/sdl_handles.h"

namespace vt {

class Renderer {
 public:
  // A frame of width × height pixels (at least 1 × 1).
  Renderer(int width, int height);

  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // Keeps the pixels only when the size is unchanged.
  void resize(int width, int height);

  void clear(Color color);
  // Pixels of the frame, top-left origin, y down, clipped to the whole frame.
  FrameView view();
  // The last frame drawn; valid until the next resize.
  SDL_Surface* surface() const { return surface_.get(); }

  // A pixel of the frame, row 0 at the top; straight alpha (always opaque).
  Color pixel(int x, int row) const;
  // A pixel at screen coordinates: origin bottom-left, y up (the engine's screen space).
  Color pixelAtScreen(Vec2 screen) const;

  // Writes the last frame as PNG; false with `error` naming the file when it cannot.
  bool savePng(const std::filesystem::path& path, std::string& error) const;

 private:
  SurfacePtr surface_;
};

}  // namespace vt
