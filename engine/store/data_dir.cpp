/*
 * Builds the per-user data path from environment variables without touching the file system.
 */
#include "engine/store/data_dir.h"

#include <cstdlib>

namespace vt {
namespace {

constexpr std::string_view kAppDirName = "veltrane";

const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset; otherwise XDG_DATA_HOME="" would yield a path relative to
  // the working directory.
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path defaultDataDir() {
  if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"))
    return std::filesystem::path(xdg) / kAppDirName;
  if (const char* home = nonEmptyEnv("HOME")) {
    return std::filesystem::path(home) / ".local" / "share" / kAppDirName;
  }
  return {};
}

}  // namespace vt
