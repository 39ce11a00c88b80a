/*
 * Finds the looks file and reads from it the backdrop and ground for one level scene, falling back
 * to SceneLook's defaults when the file or the scene's entry is absent.
 */
#include "src/rope/levels/scene_look.h"

#include <set>

#include "src/levels/level_files.h"
#include "src/levels/record_reader.h"

namespace vt::rope::levels {

std::filesystem::path sceneLooksPath(const std::filesystem::path& assetDir) {
  return assetDir / "levels" / "rope" / "scenes.json";
}

SceneLook sceneLook(const std::filesystem::path& assetDir, int scene) {
  SceneLook look;
  std::filesystem::path file = sceneLooksPath(assetDir);
  if (!std::filesystem::exists(file)) return look;
  JsonText doc = vt::levels::readDataFile(file, kLooksFileLabel);
  vt::levels::RecordReader r(doc.root(), kLooksFileLabel);
  std::set<int> seen;
  r.records("looks", [&](vt::levels::RecordReader& entry, size_t) {
    int number = 0;
    SceneLook read;
    entry.required("scene", number);
    if (number < 1 || number > 3) entry.fail("scene", "must be 1, 2 or 3");
    if (!seen.insert(number).second) entry.fail("scene", "listed twice");
    entry.required("background", read.background);
    entry.required("ground", read.ground);
    entry.finish();
    // Entries for other scenes are still read and checked in full, so a mistake in scene 3's entry
    // also stops scene 1 from getting its look.
    if (number == scene) look = read;
  });
  r.finish();
  return look;
}

}  // namespace vt::rope::levels
