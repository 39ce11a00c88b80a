/*
 * Opens an SDL window with a renderer attached and shows finished frames in it. The other methods
 * rely on both handles, so a window exists only through a successful open(). present() copies a
 * frame's pixels into a streaming texture kept between calls. Sizes come in two units, window
 * points and output pixels, and pixelsPerPoint() links them.
 */
#include "engine/render/window.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace vt {

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
  std::unique_ptr<Window> w(new Window());
  // SDL would otherwise back a software presenter's window surface with a GL texture, loading
  // the GL driver after all.
  if (config.softwarePresent) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, config.width, config.height, flags));
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->fullscreen_ = config.fullscreen;
  Uint32 vsync = config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (!config.softwarePresent) {
    w->presenter_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
    w->presenterKind_ = "accelerated";
  }
  // Also reached when the accelerated renderer could not be created, so the window still opens,
  // then without asking for vsync.
  if (!w->presenter_) {
    w->presenter_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    w->presenterKind_ = "software";
  }
  if (!w->presenter_) {
    error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  logInfo("render", "window {}x{}, {} presenter", w->drawableWidth(), w->drawableHeight(),
          w->presenterKind_);
  return w;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  // If SDL can't tell the output size, the window size stands in; the result is at least 1, even
  // for an empty window.
  if (SDL_GetRendererOutputSize(presenter_.get(), &w, &h) != 0)
    SDL_GetWindowSize(window_.get(), &w, &h);
  return std::max(1, w);
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(presenter_.get(), &w, &h) != 0)
    SDL_GetWindowSize(window_.get(), &w, &h);
  return std::max(1, h);
}

int Window::pointWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  return w;
}

int Window::pointHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  return h;
}

float Window::pixelsPerPoint() const {
  int points = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &points, &h);
  // 1280 points over 2560 pixels give 2.
  return points > 0 ? float(drawableWidth()) / float(points) : 1.0f;
}

void Window::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  // The flag flips first because it picks the mode to ask for, and flips back if SDL refuses.
  if (SDL_SetWindowFullscreen(window_.get(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
      0) {
    logWarning("render", "fullscreen switch failed: {}", SDL_GetError());
    fullscreen_ = !fullscreen_;
  }
}

void Window::present(Renderer& frame) {
  SDL_Surface* s = frame.surface();
  // The texture is rebuilt when the frame size changes, or when the last attempt failed and left
  // it null.
  if (!texture_ || textureW_ != s->w || textureH_ != s->h) {
    texture_.reset(SDL_CreateTexture(presenter_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, s->w, s->h));
    textureW_ = s->w;
    textureH_ = s->h;
    if (!texture_) {
      logError("render", "cannot create the frame texture: {}", SDL_GetError());
      return;
    }
  }
  // Copies bytes without conversion, so the frame's surface must have the texture's 32-bit ARGB
  // layout.
  SDL_UpdateTexture(texture_.get(), nullptr, s->pixels, s->pitch);
  SDL_RenderClear(presenter_.get());
  // Null rectangles stretch the whole frame over the whole output.
  SDL_RenderCopy(presenter_.get(), texture_.get(), nullptr, nullptr);
  SDL_RenderPresent(presenter_.get());
}

}  // namespace vt
