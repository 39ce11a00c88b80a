#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/raster.h"

namespace vt {

namespace {
SurfacePtr makeFrame(int width, int height) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                              SDL_PIXELFORMAT_ARGB8888));
  if (!s) throw std::runtime_error(std::string("render: cannot allocate a frame: ") + SDL_GetError());
  SDL_FillRect(s.get(), nullptr, 0xFF000000u);
  return s;
}
}  // namespace

Renderer::Renderer(int width, int height) : surface_(makeFrame(width, height)) {}

void Renderer::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == surface_->w && height == surface_->h) return;
  surface_ = makeFrame(width, height);
}

FrameView Renderer::view() {
  SDL_Surface* s = surface_.get();
  return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, {0, 0, s->w, s->h}};
}

void Renderer::clear(Color color) {
  color.a = 1;
  FrameView v = view();
  fillRect(v, v.clip, color);
}

Color Renderer::pixel(int x, int row) const {
  SDL_Surface* s = surface_.get();
  if (x < 0 || row < 0 || x >= s->w || row >= s->h) return Color::clear();
  uint32_t p = static_cast<const uint32_t*>(s->pixels)[size_t(row) * size_t(s->pitch / 4) + size_t(x)];
  return {float((p >> 16) & 255) / 255.0f, float((p >> 8) & 255) / 255.0f,
          float(p & 255) / 255.0f, float(p >> 24) / 255.0f};
}

Color Renderer::pixelAtScreen(Vec2 screen) const {
  return pixel(int(std::floor(screen.x)), int(std::floor(float(height()) - screen.y)));
}

bool Renderer::savePng(const std::filesystem::path& path, std::string& error) const {
  if (IMG_SavePNG(surface_.get(), path.string().c_str()) != 0) {
    error = "cannot write " + path.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace vt
