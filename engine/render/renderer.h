#pragma once
// The frame being drawn: an SDL surface of opaque ARGB8888 pixels in memory, drawn by the
// software rasteriser (engine/render/raster.h). It needs no window and no video driver, so
// headless runs, screenshots and tests draw exactly what a window shows; a Window presents
// it (engine/render/window.h).
//
// Drawing is recorded into draw() and replayed into the pixels when they are read (surface,
// pixel, savePng) or on flush(), split over worker threads in strips of rows; the result does
// not depend on the number of threads.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_view.h"
#include "engine/render/sdl_handles.h"

namespace vt {

class RasterBands;

class Renderer {
 public:
  // A frame of width × height pixels (at least 1 × 1). `threads` helpers draw with the caller;
  // -1 picks one per core this process may run on, less the caller's.
  Renderer(int width, int height, int threads = -1);
  ~Renderer();

  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // Keeps nothing when the size changes.
  void resize(int width, int height);

  // The commands of the frame being drawn.
  DrawList& draw() { return list_; }
  // Starts a frame filled with `color` (earlier commands are dropped).
  void clear(Color color) { list_.clear(color); }
  // Draws the recorded commands into the pixels.
  void flush();
  // The frame with everything drawn so far; valid until the next resize.
  SDL_Surface* surface();

  // A pixel of the frame, row 0 at the top; straight alpha (always opaque).
  Color pixel(int x, int row);
  // A pixel at screen coordinates: origin bottom-left, y up (the engine's screen space).
  Color pixelAtScreen(Vec2 screen);

  // Off: every command is drawn in full even where later opaque ones cover it (the pixels
  // are the same; for checks and measurements).
  void setCulling(bool on) { culling_ = on; }
  // Helper threads drawing besides the caller.
  int helperThreads() const;
  // The drawing threads, for other work that splits the same way between frames.
  RasterBands& threads() { return *bands_; }

  // Writes the frame as PNG; false with `error` naming the file when it cannot.
  bool savePng(const std::filesystem::path& path, std::string& error);

 private:
  FrameView view();
  SurfacePtr surface_;
  DrawList list_;
  std::unique_ptr<RasterBands> bands_;
  bool culling_ = true;
};

}  // namespace vt
