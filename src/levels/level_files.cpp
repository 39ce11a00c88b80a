/*
 * Maps level numbers to file names and back, lists what a game's level folder holds, and loads
 * files with checks. readLevelFile() builds the label and path, lets readDataFile() read and
 * parse, then checks the content against the number. Failures found by these checks are thrown as
 * FileError carrying the label, not the full path.
 */
#include "src/levels/level_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/reader_error.h"
#include "src/levels/record_reader.h"

namespace vt::levels {

namespace {
std::string threeDigits(int number) {
  std::string digits = std::to_string(number);
  // Pads to at least three digits: 7 gives "007", 120 stays "120", and 1000 keeps its four digits.
  return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}
}  // namespace

std::string levelFileLabel(std::string_view game, int number) {
  return "levels/" + std::string(game) + "/" + threeDigits(number) + ".json";
}

std::filesystem::path levelFilePath(const std::filesystem::path& assetDir, std::string_view game,
                                    int number) {
  return assetDir / "levels" / std::string(game) / (threeDigits(number) + ".json");
}

std::string solutionFileLabel(std::string_view game) {
  return "levels/" + std::string(game) + "/solutions.json";
}

namespace {
// The level number a file name stands for, or 0.
int numberOf(const std::filesystem::path& file) {
  // The name must be exactly three digits plus ".json": "007.json" gives 7, while "7.json" and
  // "1000.json" give 0. "000.json" also gives 0, so callers treat it as no level.
  std::string stem = file.stem().string();
  if (file.extension() != ".json" || stem.size() != 3 ||
      !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoi(stem);
}
}  // namespace

std::vector<int> levelNumbers(const std::filesystem::path& assetDir, std::string_view game) {
  std::vector<int> out;
  // With the error code, a folder that cannot be opened yields an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(assetDir / "levels" / std::string(game), ec))
    if (int n = numberOf(entry.path()); n > 0) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> strayLevelFiles(const std::filesystem::path& assetDir,
                                         std::string_view game) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(assetDir / "levels" / std::string(game), ec)) {
    std::string name = entry.path().filename().string();
    // Beside the levels: their solutions, and the rope scenes' looks.
    if (numberOf(entry.path()) == 0 && name != "solutions.json" && name != "scenes.json")
      out.push_back("levels/" + std::string(game) + "/" + name);
  }
  // Directory order is unspecified, so sorting keeps the result the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

JsonText readDataFile(const std::filesystem::path& file, const std::string& label) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileError(label, "", "no such file");
  std::ostringstream text;
  text << in.rdbuf();
  JsonText doc;
  std::string problem;
  // Parsing can fail in two ways, by returning false with problem filled in or by throwing; both
  // end in the FileError below.
  try {
    if (doc.parse(std::move(text).str(), problem)) return doc;
  } catch (const std::exception&) {
    problem = "not valid JSON: " + describeCurrentException();
  }
  throw FileError(label, "", problem);
}

JsonText readLevelFile(const std::filesystem::path& assetDir, std::string_view game, int number) {
  std::string label = levelFileLabel(game, number);
  std::filesystem::path file = levelFilePath(assetDir, game, number);
  // Checked first so that a missing level gets its own message rather than the general one from
  // readDataFile().
  if (!std::filesystem::exists(file)) throw FileError(label, "", "no such level file");
  JsonText doc = readDataFile(file, label);
  JsonView root = doc.root();
  if (!root.isObject())
    throw FileError(label, "", std::string("expected an object, got ") + root.typeName());
  JsonView level = root.find("level");
  if (!level) throw FileError(label, "level", "missing");
  // Catches a file copied under a new name without editing it: 012.json holding "level": 7 is
  // refused.
  if (!level.isInteger() || level.integer() != number)
    throw FileError(label, "level", level.toJson().dump() + " does not match the file name");
  return doc;
}

}  // namespace vt::levels
