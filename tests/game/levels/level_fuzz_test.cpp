// Mutated level files (characters dropped, inserted or swapped, values replaced by other
// kinds and extremes) never crash the reader or the scene builder: each is either read whole
// or refused with a message naming its file.

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "src/levels/level_files.h"
#include "src/levels/record_reader.h"
#include "src/rope/levels/level_builder.h"
#include "src/rope/levels/level_layout.h"
#include "src/sling/levels/level_layout.h"
#include "src/sling/levels/level_scene.h"
#include "tests/game/levels/level_test_support.h"

namespace vt::levels::test {
namespace {

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A value somewhere in the document replaced by one of another kind or an extreme.
void replaceValue(nlohmann::json& node, std::mt19937& rng) {
  static const nlohmann::json kValues[] = {nullptr,
                                           -1,
                                           0,
                                           1e39,
                                           -1e300,
                                           4294967297LL,
                                           "x",
                                           "",
                                           nlohmann::json::array(),
                                           nlohmann::json::object(),
                                           true,
                                           2.5,
                                           "#nowhere",
                                           nlohmann::json::array({1, 2, 3})};
  nlohmann::json* at = &node;
  for (int depth = 0; depth < 6 && (at->is_object() || at->is_array()) && !at->empty(); ++depth) {
    auto it = at->begin();
    std::advance(it, std::uniform_int_distribution<size_t>(0, at->size() - 1)(rng));
    at = &*it;
    if (rng() % 3 == 0) break;
  }
  *at = kValues[rng() % std::size(kValues)];
}

std::string mutate(const std::string& text, std::mt19937& rng) {
  static const std::string kChars = "{}[],:\"-.0123456789eE xyz/";
  std::string out = text;
  switch (rng() % 4) {
    case 0:  // drop a few characters
      for (int i = 0; i < 3 && !out.empty(); ++i) out.erase(rng() % out.size(), 1);
      break;
    case 1:  // insert a few
      for (int i = 0; i < 3; ++i)
        out.insert(out.begin() + long(rng() % (out.size() + 1)), kChars[rng() % kChars.size()]);
      break;
    case 2:  // swap two
      if (out.size() > 1) std::swap(out[rng() % out.size()], out[rng() % out.size()]);
      break;
    default: {  // replace a value, keeping the JSON well formed
      nlohmann::json doc = nlohmann::json::parse(out, nullptr, false);
      if (!doc.is_discarded()) {
        replaceValue(doc, rng);
        out = doc.dump();
      }
    }
  }
  return out;
}

TEST(LevelReaderFuzz, MutatedFilesAreReadWholeOrRefusedNamingTheFile) {
  TempAssets assets("fuzz");
  std::mt19937 rng(20261225);
  int refused = 0, accepted = 0;
  for (const char* game : {rope::levels::kGame, sling::levels::kGame}) {
    std::vector<int> numbers = levelNumbers(VT_TEST_ASSET_DIR, game);
    for (int round = 0; round < 200; ++round) {
      int number = numbers[rng() % numbers.size()];
      std::string original = readText(levelFilePath(VT_TEST_ASSET_DIR, game, number));
      std::string text = mutate(original, rng);
      assets.write(game, levelFilePath(".", game, number).filename().string(), text);
      std::string label = levelFileLabel(game, number);
      try {
        if (std::string(game) == rope::levels::kGame)
          rope::levels::levelObject(rope::levels::loadLevel(assets.dir(), number));
        else
          sling::levels::buildLevelScene(sling::levels::loadLevel(assets.dir(), number));
        ++accepted;
      } catch (const FileError& e) {
        ++refused;
        EXPECT_EQ(std::string(e.what()).rfind(label + ": ", 0), 0u) << e.what() << "\n" << text;
      }
      std::filesystem::remove(levelFilePath(assets.dir(), game, number));
    }
  }
  // Both outcomes occur, so the mutations reach past the JSON parser.
  EXPECT_GT(refused, 100);
  EXPECT_GT(accepted, 20);
}

}  // namespace
}  // namespace vt::levels::test
