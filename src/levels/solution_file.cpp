/*
 * Reads and writes the table of solutions keyed by level number. Reading checks each entry as it
 * goes and stops with an error at the first bad one, so a caller gets a full table or none.
 * Writing goes out in the map's ascending order to a temporary file, which then takes the place of
 * the real one.
 */
#include "src/levels/solution_file.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "src/levels/level_files.h"
#include "src/levels/record_reader.h"

namespace vt::levels {

using nlohmann::json;

SolutionTable readSolutions(const std::filesystem::path& file, const std::string& label) {
  JsonText doc = readDataFile(file, label);
  RecordReader top(doc.root(), label);
  JsonView levels = top.raw("levels");
  if (!levels || !levels.isObject()) top.fail("levels", "expected an object of levels");
  top.finish();
  SolutionTable out;
  for (size_t i = 0; i < levels.size(); ++i) {
    std::string key(levels.memberKey(i));
    JsonView entry = levels.memberValue(i);
    // Keys that begin with "//" serve as notes and are skipped before their value is looked at.
    if (key.rfind("//", 0) == 0) continue;
    // Four digits at most keep std::stoi within range; "-5" fails here, while "0" passes and is
    // refused by the test for a positive number.
    bool digits =
        !key.empty() && key.size() <= 4 && key.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(key) <= 0)
      throw FileError(label, "levels: " + key, "not a level number");
    LevelSolution& solution = out[std::stoi(key)];
    RecordReader level(entry, label, "levels." + key);
    int stars = 0;
    if (level.optional("stars", stars)) {
      if (stars < 0 || stars > 3) level.fail("stars", "expected 0 to 3");
      solution.stars = stars;
    }
    // A level without "shots" is an error, not a level with no shots.
    if (!level.raw("shots")) level.fail("shots", "missing");
    level.records("shots", [&](RecordReader& shot, size_t) {
      Shot s;
      shot.required("angle", s.angle);
      shot.required("length", s.length);
      if (s.length < 0) shot.fail("length", "must not be negative");
      solution.shots.push_back(s);
    });
    level.finish();
  }
  return out;
}

namespace {
// Shots come from a search; four decimals keep them exact and the file readable.
double tidy(float v) {
  // Widening to double before rounding gives short decimals: 210.43f is about 210.429993, times
  // 1e4 rounds to 2104300, and dividing gives 210.43.
  return std::round(double(v) * 1e4) / 1e4;
}
}  // namespace

void writeSolutions(const std::filesystem::path& file, const SolutionTable& solutions) {
  std::filesystem::path temp = file;
  // The temporary file sits beside the target, so the rename stays within one directory.
  temp += ".tmp";
  {
    // The stream lives in this inner block so that it is closed before the rename.
    std::ofstream out(temp);
    if (!out) throw FileError(temp.string(), "", "cannot be written");
    // One level per line, in level order.
    out << "{\"levels\": {\n";
    size_t written = 0;
    for (const auto& [level, solution] : solutions) {
      json entry = json::object();
      // Unset stars are left out, so reading the file back leaves them unset too.
      if (solution.stars) entry["stars"] = *solution.stars;
      entry["shots"] = json::array();
      for (const Shot& s : solution.shots)
        entry["shots"].push_back({{"angle", tidy(s.angle)}, {"length", tidy(s.length)}});
      out << "  \"" << level << "\": " << entry.dump()
          << (++written < solutions.size() ? ",\n" : "\n");
    }
    out << "}}\n";
    if (!out) throw FileError(temp.string(), "", "write failed");
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) throw FileError(file.string(), "", "cannot be replaced: " + ec.message());
}

}  // namespace vt::levels
