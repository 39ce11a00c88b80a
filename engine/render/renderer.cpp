/*
 * Owns the frame's pixels and turns recorded drawing commands into them. Commands wait in a list
 * until a flush sorts them into horizontal strips and replays these, on helper threads when the
 * frame is large enough. Reading a pixel, taking the surface or saving a PNG flushes first, so the
 * result includes everything recorded so far. A raw view does not flush, and a change of size
 * discards the waiting commands.
 */
#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/cpu_cores.h"
#include "engine/render/raster.h"
#include "engine/render/raster_bands.h"

namespace vt {

namespace {

// Binning and replay must use the same strip height, or commands would be looked up in the wrong
// strips.
constexpr int kStripRows = 32;

SurfacePtr makeFrame(int width, int height) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                              SDL_PIXELFORMAT_ARGB8888));
  if (!s)
    throw std::runtime_error(std::string("render: cannot allocate a frame: ") + SDL_GetError());
  SDL_FillRect(s.get(), nullptr, 0xFF000000u);
  return s;
}

// A negative request means one helper per usable core, less one for the calling thread: 8 cores
// give 7. Zero means no helpers.
int helpersFor(int asked) {
  if (asked >= 0) return asked;
  return usableCores() - 1;
}

}  // namespace

int Renderer::helperThreads() const {
  return bands_->bandCount() - 1;
}

Renderer::Renderer(int width, int height, int threads)
    : surface_(makeFrame(width, height)),
      bands_(std::make_unique<RasterBands>(helpersFor(threads))) {}

Renderer::~Renderer() = default;

// Sizes are raised to 1 before the comparison, so asking for 0 × 0 on a 1 × 1 frame changes
// nothing. A real change starts from opaque black, and pointers from view() or surface() no longer
// hold.
void Renderer::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == surface_->w && height == surface_->h) return;
  list_.reset();
  surface_ = makeFrame(width, height);
}

FrameView Renderer::view() {
  SDL_Surface* s = surface_.get();
  // SDL's pitch is in bytes and can exceed the row's width, so the stride in pixels is pitch / 4.
  return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, {0, 0, s->w, s->h}};
}

void Renderer::flush() {
  if (list_.empty()) return;
  FrameView whole = view();
  // Rounds up so the last partial strip is kept: 720 rows make 23 strips, the last 16 rows high.
  int strips = (whole.height + kStripRows - 1) / kStripRows;
  int bands = std::min(bands_->bandCount(), strips);
  list_.binStrips(kStripRows, whole.height);
  // Strips even on one thread: a strip of the frame stays in the core's cache while every
  // command draws into it.
  auto drawBand = [&](int band) {
    // The pool may have more bands than there are strips; the extra ones do nothing.
    if (band < bands) list_.replayStrips(whole, kStripRows, band, bands, culling_);
  };
  if (bands <= 1 || whole.width * whole.height < 256 * 256)
    bands = 1, drawBand(0);
  else
    bands_->run(drawBand);  // interleaved strips keep the threads evenly busy
  list_.reset();
}

SDL_Surface* Renderer::surface() {
  flush();
  return surface_.get();
}

Color Renderer::pixel(int x, int row) {
  SDL_Surface* s = surface();
  if (x < 0 || row < 0 || x >= s->w || row >= s->h) return Color::clear();
  uint32_t p =
      static_cast<const uint32_t*>(s->pixels)[size_t(row) * size_t(s->pitch / 4) + size_t(x)];
  return {float((p >> 16) & 255) / 255.0f, float((p >> 8) & 255) / 255.0f, float(p & 255) / 255.0f,
          float(p >> 24) / 255.0f};
}

// Screen y runs upwards and rows run down: at height 720, y = 719.5 is row 0.
Color Renderer::pixelAtScreen(Vec2 screen) {
  return pixel(int(std::floor(screen.x)), int(std::floor(float(height()) - screen.y)));
}

namespace {
// An SDL stream that appends to a byte vector: the PNG is encoded in memory, so writing the
// file is one step whose failure (a full disk, /dev/full) is seen.
SDL_RWops* vectorStream(std::vector<char>& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->hidden.unknown.data1 = &bytes;
  // SDL expects the number of items written, not bytes.
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* out = static_cast<std::vector<char>*>(self->hidden.unknown.data1);
    const char* p = static_cast<const char*>(data);
    out->insert(out->end(), p, p + size * count);
    return count;
  };
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return Sint64(static_cast<std::vector<char>*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
    return Sint64(static_cast<std::vector<char>*>(self->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  // Frees only the stream; the vector belongs to the caller and must outlive it.
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}
}  // namespace

bool Renderer::savePng(const std::filesystem::path& path, std::string& error) {
  std::vector<char> png;
  SDL_RWops* stream = vectorStream(png);
  // The 1 makes SDL_image close the stream. Encoding comes before the file is opened, so a failed
  // encode leaves an existing file untouched.
  if (!stream || IMG_SavePNG_RW(surface(), stream, 1) != 0 || png.empty()) {
    error = "cannot encode " + path.string() + ": " + IMG_GetError();
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(png.data(), std::streamsize(png.size()));
  out.flush();
  out.close();
  // Stream errors persist, so this one test covers opening, writing and closing.
  if (!out) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace vt
