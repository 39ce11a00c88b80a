#pragma once
// The desktop window and the SDL renderer that presents frames in it (accelerated with
// vsync where available, else SDL's software renderer). Drawing itself happens in a
// Renderer frame; the window only shows it.

#include <memory>
#include <string>

#include "engine/render/sdl_handles.h"

namespace vt {

class Renderer;

struct WindowConfig {
  bool headless = false;  // no window at all (tests, bots, screenshots)
  int width = 1280;
  int height = 720;
  std::string title = "Veltrane";
  bool fullscreen = false;
  bool vsync = true;
  bool softwarePresent = false;  // present with SDL's software renderer even if a GPU exists
};

class Window {
 public:
  // Null with `error` when SDL cannot open a window; SDL video must be initialised.
  static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);

  // Drawable size in pixels (larger than the window size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  // The window's size in points (what the desktop and a saved window size speak of).
  int pointWidth() const;
  int pointHeight() const;
  // Drawable pixels per window point, for mouse coordinates.
  float pixelsPerPoint() const;
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Shows the frame; blocks for vsync when it is on.
  void present(Renderer& frame);
  SDL_Window* sdlWindow() const { return window_.get(); }
  // "accelerated" or "software".
  const std::string& presenterKind() const { return presenterKind_; }

 private:
  Window() = default;
  WindowPtr window_;
  SdlRendererPtr presenter_;
  TexturePtr texture_;
  int textureW_ = 0, textureH_ = 0;
  bool fullscreen_ = false;
  std::string presenterKind_;
};

}  // namespace vt
