/*
 * Picks the asset folder at run time: the installed one, located from the executable's folder, if
 * it has a scenes directory, else the path compiled in.
 */
#include "app/asset_location.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <system_error>

namespace vt::app {

std::filesystem::path defaultAssetDir() {
  namespace fs = std::filesystem;
  if (char* base = SDL_GetBasePath()) {
    fs::path installed = fs::path(base) / VT_INSTALLED_ASSET_DIR_FROM_BIN;
    SDL_free(base);
    std::error_code ec;
    if (fs::is_directory(installed / "scenes", ec)) return fs::weakly_canonical(installed, ec);
  }
  return VT_DEFAULT_ASSET_DIR;
}

}  // namespace vt::app
