#pragma once
// Chooses and installs the platform services' backends from the settings and the command line:
// ads ("house" in a window, "none" headless, or as asked), the other services ("desktop" in a
// window, "test" headless: a manual service clock, recorded notifications and shares, a fixed
// network answer), the store pages, the tuning host; then connects the game to them.

#include <filesystem>
#include <string>

#include "app/options.h"
#include "app/settings.h"

namespace vt {
class Engine;
}

namespace vt::app {

struct ServiceChoice {
  std::string ads;       // house | none | test
  std::string services;  // desktop | test
};

// Checks the services' settings (names of backends, store ids and pages, the tuning host);
// false with an error naming the file and the key.
bool checkServiceSettings(const Settings& settings, const std::filesystem::path& file,
                          std::string& error);

ServiceChoice chooseServices(const Settings& settings, const Options& options, bool headless);

// Installs the backends and the engine systems that run them.
void installServices(Engine& engine, const Settings& settings, const ServiceChoice& choice);

}  // namespace vt::app
