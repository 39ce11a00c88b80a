#pragma once
// `veltrane --contact-sheet rope|sling FILE.png`: one picture with a thumbnail of every level's
// opening frame, labelled with its number, its arrows or balls, and the shots its stored
// solution needs, so a designer sees the whole difficulty curve at a glance.

#include <filesystem>
#include <ostream>
#include <string>

namespace vt::app {

// 0 when the sheet was written; 1 with a message on `err` when it was not, 2 for an unknown
// game.
int makeContactSheet(const std::string& game, const std::filesystem::path& file,
                     const std::filesystem::path& assetDir, std::ostream& err);

}  // namespace vt::app
