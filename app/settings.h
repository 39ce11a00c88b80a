#pragma once
// App settings: built-in defaults, then a settings file (JSON), then command-line flags.
// Nothing secret is compiled in; identifiers for ads and stores come from here.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame_size.h"

namespace vt::app {

struct Settings {
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::string> language;
  std::optional<FrameSize> windowSize;  // the window's last size, kept by the game
  // Keys later layers read (tuning host, ad identifiers, store package ids and web pages,
  // the ads and services backends, analytics on or off), kept as given after their kinds were
  // checked.
  nlohmann::json values = nlohmann::json::object();
};

// Reads a settings file; an unreadable file, bad JSON, an unknown key or a value of the wrong
// kind gives "FILE: KEY: message". A relative dataDir is taken from the file's folder.
bool loadSettings(const std::filesystem::path& file, Settings& out, std::string& error);

}  // namespace vt::app
