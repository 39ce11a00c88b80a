#include "tools/rope_solver/solutions.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vt::rope::solver {

namespace {
using nlohmann::json;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

Gesture readGesture(const std::filesystem::path& file, const std::string& where, const json& g) {
  if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number())
    fail(file, where + ": expected [angle, drag]");
  return Gesture{g[0].get<float>(), g[1].get<float>()};
}
}  // namespace

Solutions loadSolutions(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) fail(file, "cannot be opened");
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) fail(file, "is not valid JSON");
  if (!doc.contains("levels") || !doc["levels"].is_object()) fail(file, "has no \"levels\" object");
  Solutions out;
  for (auto& [key, shots] : doc["levels"].items()) {
    int level = 0;
    try {
      size_t used = 0;
      level = std::stoi(key, &used);
      if (used != key.size()) throw std::invalid_argument(key);
    } catch (const std::exception&) {
      fail(file, "level key \"" + key + "\" is not a number");
    }
    if (!shots.is_array()) fail(file, "level " + key + ": expected a list of gestures");
    std::vector<Gesture>& list = out[level];
    for (size_t i = 0; i < shots.size(); ++i)
      list.push_back(
          readGesture(file, "level " + key + " shot " + std::to_string(i + 1), shots[i]));
  }
  return out;
}

// Gestures come from a coarse grid; four decimals keep them exact and the file readable.
double tidy(float v) {
  return std::round(double(v) * 1e4) / 1e4;
}

void saveSolutions(const std::filesystem::path& file, const Solutions& solutions) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp);
    if (!out) fail(temp, "cannot be written");
    // One level per line, in level order.
    out << "{\"levels\": {\n";
    size_t written = 0;
    for (const auto& [level, shots] : solutions) {
      json list = json::array();
      for (const Gesture& g : shots) list.push_back({tidy(g.angle), tidy(g.drag)});
      out << "  \"" << level << "\": " << list.dump()
          << (++written < solutions.size() ? ",\n" : "\n");
    }
    out << "}}\n";
    if (!out) fail(temp, "write failed");
  }
  std::filesystem::rename(temp, file);
}

}  // namespace vt::rope::solver
