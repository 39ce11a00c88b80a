#pragma once
// `veltrane --check-assets`: validates every scene, prefab, level and solution file, every
// generated scene, every sprite, clip and prefab a file names, and every scene name the code
// loads. Each check is one row of the table in asset_check.cpp; adding a check is adding a row.

#include <filesystem>
#include <ostream>

namespace vt::app {

// Prints every problem as one line to `out`; returns 0 when there are none, else 1.
int checkAssets(const std::filesystem::path& assetDir, std::ostream& out);

}  // namespace vt::app
