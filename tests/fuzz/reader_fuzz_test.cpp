// Mutation fuzzing of the readers that take files from outside: scenes (with their prefabs),
// settings, the remote tuning file and driver scripts. Each round mutates a real, valid input and
// feeds it to the reader; whatever comes in must end in a clean refusal ("FILE: ...") or a loaded
// result, never a crash, an escaped exception or a sanitizer report. VT_FUZZ_ITERATIONS and
// VT_FUZZ_SEED make longer or other runs (scripts/fuzz-readers).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "app/script_driver.h"
#include "app/settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/store/store_access.h"
#include "src/sling_menus/tuning_file.h"

namespace vt::app {
namespace {

namespace fs = std::filesystem;

// Feeds damaged copies of valid inputs to four readers and checks how each one ends. The Mutator
// turns a seed text into a broken one, the fixture supplies a scratch asset folder, an in-memory
// store and a silent log, and each test loops over mutate, read and check. Every round starts from
// the intact seed text, so damage does not pile up, but the random stream runs on from round to
// round: to repeat a failure, use the same seed and at least as many iterations. Each test offsets
// the seed so that their streams differ.
size_t iterations() {
  const char* text = std::getenv("VT_FUZZ_ITERATIONS");
  return text ? std::strtoul(text, nullptr, 10) : 1500;
}
uint32_t seed() {
  const char* text = std::getenv("VT_FUZZ_SEED");
  return text ? uint32_t(std::strtoul(text, nullptr, 10)) : 20261225u;
}

// Binary mode and stream buffer iterators keep every byte, whitespace included. A file that cannot
// be opened gives an empty string.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Byte flips, cuts, copies and tokens known to have broken readers before.
class Mutator {
 public:
  explicit Mutator(uint32_t s) : random_(s) {}
  // Stacks one to four steps on a copy, so a text can be cut and then have a token inserted into
  // what is left.
  std::string mutate(const std::string& input) {
    std::string out = input;
    int steps = 1 + int(pick(4));
    for (int i = 0; i < steps; ++i) step(out);
    return out;
  }

 private:
  // Returns 0 to n - 1. For n == 0 the upper bound would wrap round to the largest size_t, so it
  // returns 0 instead; callers that index with the result check for an empty text themselves.
  size_t pick(size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_);
  }
  void step(std::string& s) {
    // The first five entries must stay extreme numbers, because the number replacement below draws
    // from those alone. 1e400 overflows a double, 1e39 only a float, and -2147483649 is one below
    // the smallest 32-bit int.
    static const char* const kTokens[] = {"1e400",
                                          "-1e39",
                                          "1e39",
                                          "99999999999999999999999",
                                          "-2147483649",
                                          "NaN",
                                          "nan",
                                          "inf",
                                          "null",
                                          "true",
                                          "[",
                                          "]",
                                          "{",
                                          "}",
                                          "\"",
                                          ",",
                                          ":",
                                          "\\u0000",
                                          "\xff",
                                          "\xc3",
                                          "0.5",
                                          "-0",
                                          "\"#self\"",
                                          "{\"prefab\": \"Crate\"}",
                                          "[1e38, 1e38, 1e38]",
                                          "\n",
                                          "frames 1000000",
                                          "wait 1e18",
                                          "\"\\\"",
                                          "#",
                                          "set int coins 2147483647"};
    // One more than the size, so that an insertion can also land at the very end. The branches
    // that need a byte at this position check for it.
    size_t at = pick(s.size() + 1);
    switch (pick(6)) {
      case 0:
        if (!s.empty()) s[pick(s.size())] = char(pick(256));
        break;
      case 1:
        s.insert(at, kTokens[pick(std::size(kTokens))]);
        break;
      case 2:
        // Removes 1 to 64 bytes, never reaching past the end: with 10 bytes left, pick(10) gives 0
        // to 9 and the length is 1 to 10.
        if (at < s.size()) s.erase(at, 1 + pick(std::min<size_t>(64, s.size() - at)));
        break;
      case 3: {
        if (s.empty()) break;
        size_t from = pick(s.size());
        // Up to 256 bytes, enough to repeat whole members or objects and so produce duplicate keys
        // and names.
        size_t length = 1 + pick(std::min<size_t>(256, s.size() - from));
        s.insert(at, s.substr(from, length));
        break;
      }
      case 4: {
        // A number in the text replaced by an extreme one.
        size_t digit = s.find_first_of("0123456789", at);
        if (digit == std::string::npos) break;
        // From the start of "10, 2" the run ends at the comma, and "1e39, 2" results. If the
        // position falls inside a number, its front stays: "120" entered at the 2 becomes "11e39".
        // No end found means the number runs to the end of the text.
        size_t end = s.find_first_not_of("0123456789.eE+-", digit);
        s.replace(digit, (end == std::string::npos ? s.size() : end) - digit, kTokens[pick(5)]);
        break;
      }
      default:
        // Cuts to a length from 0 to one less than now, as a half-written file would be; the
        // result may be empty.
        if (s.size() > 2) s.resize(pick(s.size()));
        break;
    }
  }
  std::mt19937 random_;
};

class ReaderFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("veltrane-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "assets" / "scenes");
    // Scenes get a real folder here, so fuzz.json never lands among the project's assets, while
    // the art is only linked. remove_all deletes the link itself and does not follow it.
    fs::create_directory_symlink(fs::path(VT_TEST_ASSET_DIR) / "art", dir_ / "assets" / "art");
    // The store and the log sink are global to the process. The previous ones are kept here so
    // that TearDown can put them back.
    previousStore_ = setStore(KeyValueStore::inMemory());
    // Refused inputs may log in every round, so messages are dropped.
    previousSink_ = setLogSink([](LogLevel, std::string_view, std::string_view) {});
    registerAllTypes();
  }
  void TearDown() override {
    setLogSink(previousSink_);
    setStore(std::move(previousStore_));
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::unique_ptr<KeyValueStore> previousStore_;
  LogSink previousSink_;
};

TEST_F(ReaderFuzz, ScenesLoadOrAreRefusedWithTheirFileName) {
  // A real scene with UI, references and bindings, and a small physics scene with a joint.
  const std::vector<std::string> seeds = {
      slurp(fs::path(VT_TEST_ASSET_DIR) / "scenes" / "AllGamesMainScene.json"),
      R"({"objects": [{"name": "Beam", "transform": {"position": [0, 2], "rotation": 10,
          "scale": [2, 0.5]}, "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]},
        {"name": "Door", "children": [{"name": "Hinge", "transform": {"position": [1, 1]}}],
         "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5},
          {"type": "HingeJoint2D", "connectedBody": "Beam", "anchor": [0, 0.5]}]}]})"};
  // One engine serves all rounds, so each scene that loads also has to replace the one before it.
  Engine engine{EngineConfig{.assetDir = dir_ / "assets", .fixedDeltaTime = 0.02f}};
  engine.addSystem(std::make_unique<PhysicsWorld>());
  Mutator mutator(seed());
  size_t loaded = 0, refused = 0;
  for (size_t i = 0; i < iterations(); ++i) {
    std::string text = mutator.mutate(seeds[i % seeds.size()]);
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before loadScene() reads it.
    std::ofstream(dir_ / "assets" / "scenes" / "fuzz.json", std::ios::binary | std::ios::trunc)
        << text;
    bool ok = false;
    ASSERT_NO_THROW(ok = engine.scenes().loadScene("fuzz")) << text;
    if (!ok) {
      ++refused;
      // rfind with position 0 matches only at the start, so the file name must open the message
      // and not merely occur in it.
      ASSERT_EQ(engine.scenes().lastError().rfind("scenes/fuzz.json: ", 0), 0u)
          << engine.scenes().lastError();
      continue;
    }
    ++loaded;
    ASSERT_NO_THROW(engine.tick(0.02));  // the switch: Awake, OnEnable, bodies and joints
    // A second tick runs the scene once more after the switch, when its objects are already live.
    ASSERT_NO_THROW(engine.tick(0.02));
  }
  // Both paths were exercised, or the mutations say nothing.
  EXPECT_GT(loaded, 0u);
  // A VT_FUZZ_ITERATIONS that is 0 or not a number runs no rounds, and these checks then fail
  // instead of reporting success.
  EXPECT_GT(refused, 0u);
}

TEST_F(ReaderFuzz, SettingsAreReadOrRefusedWithTheirFileName) {
  const std::string seedText =
      R"({"dataDir": "saves", "language": "de", "tuningHost": "example.org",
    "adUnitIds": {"banner": "b-1"}, "analytics": false})";
  Mutator mutator(seed() + 1);
  const fs::path file = dir_ / "settings.json";
  for (size_t i = 0; i < iterations(); ++i) {
    std::string text = mutator.mutate(seedText);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // Fresh objects each round, so that neither a value nor an error from an earlier text can make
    // this one look right.
    Settings settings;
    std::string error;
    bool ok = false;
    ASSERT_NO_THROW(ok = loadSettings(file, settings, error)) << text;
    if (!ok) {
      // The message must begin with the full path as it was passed in, unlike scenes, which are
      // named relative to the asset folder.
      ASSERT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    }
  }
}

TEST_F(ReaderFuzz, TuningBodiesAreReadOrRefused) {
  const std::string seedText = R"({"backFillAds": true, "useAnalytics": false, "useIAP": true,
    "bannerLevel": 3, "backFillAdGap": 120, "backFillAdGapToContinue": 2, "later": [1, 2]})";
  Mutator mutator(seed() + 3);
  size_t usable = 0;
  for (size_t i = 0; i < iterations(); ++i) {
    std::string text = mutator.mutate(seedText);
    sling_menus::TuningFileRead read;
    ASSERT_NO_THROW(read = sling_menus::readTuningFile(text)) << text;
    if (read.config) {
      ++usable;
      // Counts the game divides by or loops over never come out negative.
      EXPECT_GE(read.config->bannerLevel, 0) << text;
      EXPECT_GE(read.config->backFillAdGap, 0) << text;
    } else {
      // The reader gets only the text and knows no file name, so a refusal just has to give some
      // reason.
      EXPECT_FALSE(read.error.empty()) << text;
    }
  }
  EXPECT_GT(usable, 0u);
}

TEST_F(ReaderFuzz, ScriptsRunOrStopAtTheirBadLine) {
  const std::string seedText =
      "# a session\nlang fr\nset int coins 100\nset intarray levelStars 0,3\n"
      "set-static GlobalValue Gibbets_CurrentLevel 4\nframes 2\nwait 0.5\n"
      "call-static GIBBET.GameManager isPerfect\ndump\ndelete coins\npause\nresume\n";
  Engine engine{EngineConfig{.assetDir = dir_ / "assets", .fixedDeltaTime = 0.02f}};
  std::ostringstream out;
  // Frames only count: a mutated count of a million must not cost a million ticks here.
  long frames = 0;
  ScriptDriver driver(engine, 1.0 / 60, nullptr, out, [&] { ++frames; });
  Mutator mutator(seed() + 2);
  for (size_t i = 0; i < iterations(); ++i) {
    std::string text = mutator.mutate(seedText);
    // Empties the collected output, which would otherwise grow with every round.
    out.str("");
    // Capturing starts before the run and ends right after it, so err holds the messages of this
    // script alone.
    testing::internal::CaptureStderr();
    // Neither of the accepted codes, so the check below cannot pass on the starting value.
    int code = -1;
    ASSERT_NO_THROW(code = driver.runText(text, "fuzz.vts")) << text;
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(code == 0 || code == 1) << code;
    if (code == 1) {
      // The driver's own line names the script and the line (other layers may log before it).
      ASSERT_TRUE(err.rfind("fuzz.vts:", 0) == 0 || err.find("\nfuzz.vts:") != std::string::npos)
          << err;
    }
  }
}

}  // namespace
}  // namespace vt::app
