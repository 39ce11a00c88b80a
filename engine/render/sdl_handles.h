/*
 * Ties each SDL object's lifetime to a unique_ptr that frees it with the matching SDL call.
 */
#pragma once
// Owning handles for SDL objects.

#include <SDL.h>

#include <memory>

namespace vt {

// The pointer type picks the overload. Release textures before their renderer, because
// SDL_DestroyRenderer frees its remaining textures.
struct SdlDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;

}  // namespace vt
