#pragma once
// Where the game keeps its save file.

#include <filesystem>
#include <string_view>

namespace vt {

// File name of the save store inside the data dir.
inline constexpr std::string_view kStoreFileName = "save.sqlite";

// $XDG_DATA_HOME/veltrane when XDG_DATA_HOME is set and non-empty, else
// $HOME/.local/share/veltrane. Empty when neither variable is usable (no HOME), so the caller
// can fall back to an in-memory store. The directory is not created here.
std::filesystem::path defaultDataDir();

}  // namespace vt
