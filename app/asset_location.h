#pragma once
// Where the binary finds its assets: beside an installed binary
// (<prefix>/bin/veltrane -> <prefix>/share/veltrane/assets), else the checkout it was built
// from.

#include <filesystem>

namespace vt::app {

std::filesystem::path defaultAssetDir();

}  // namespace vt::app
