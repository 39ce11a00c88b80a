/*
 * Runs command scripts through a ScriptDriver inside the test process and checks its return code,
 * the JSON lines it prints and its error text. The fixture's run() empties the output buffer
 * before each script and outputLines() parses what that script printed, while the engine lives on,
 * so a second run() in a test continues from the scene and frame the first one reached. Store,
 * language, time scale and static fields belong to the process: the fixture puts back the first
 * two, and tests that change the others must see to it themselves. The final test checks the
 * splitting of command lines with no engine.
 */
#include "app/script_driver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/driver_input.h"
#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/register_types.h"
#include "engine/services/device_language.h"
#include "engine/store/store_access.h"
#include "engine/ui/register_types.h"
#include "src/core/global.h"
#include "src/core/register_types.h"
#include "src/text/register_types.h"

namespace vt::app {
namespace {

// Hit multiplies by step, so its total shows both that the scene file's step was loaded and that
// the script's argument arrived.
struct Counter : Component {
  int hits = 0;
  int step = 1;
  void Hit(int n) { hits += n * step; }
  int Total() const { return hits; }
  void Update() override { ++frames; }
  int frames = 0;
};

// The sum is never reset between tests. The test that expects 4 from Bump 4 relies on it still
// being 0, which is why the other use in a script passes 0.
struct Statics {
  static inline int calls = 0;
  static int Bump(int n) { return calls += n; }
};

// Gives the fixture types the names that scripts and scene data use for them. SetUp calls it, so
// the same names are registered again for each Driver test in the process.
void registerFixtureTypes() {
  registerType<Counter>("Counter", [](TypeBuilder<Counter>& t) {
    t.field("hits", &Counter::hits).field("step", &Counter::step);
    t.operation("Hit", &Counter::Hit).operation("Total", &Counter::Total);
  });
  registerStatics("Fixture.Statics", [](StaticBuilder& s) {
    s.field("calls", &Statics::calls).operation("Bump", &Statics::Bump);
  });
}

// Four objects counting the nested ones, a number the dump test relies on. Score's step of 2
// replaces the default of 1, so a value that was not loaded would show.
nlohmann::json tinyScene() {
  return nlohmann::json::parse(R"({"objects": [
    {"name": "Board", "children": [
      {"name": "Score", "components": [{"type": "Counter", "step": 2}]},
      {"name": "Hidden", "active": false}
    ]},
    {"name": "Other"}
  ]})");
}

class Driver : public ::testing::Test {
 protected:
  // The in-memory store takes the place of the current one, so what a script sets stays within the
  // test. The old store is kept for TearDown to put back.
  void SetUp() override {
    previousStore_ = setStore(KeyValueStore::inMemory());
    registerCoreGameTypes();
    registerFixtureTypes();
    engine_.scenes().registerScene("Tiny", tinyScene);
    engine_.scenes().registerScene("Empty", [] {
      return nlohmann::json{{"objects", nlohmann::json::array()}};
    });
  }
  // A lang command sets an override for the whole process, which would otherwise change the texts
  // in later tests.
  void TearDown() override {
    setLanguageOverride(std::nullopt);
    setStore(std::move(previousStore_));
  }
  // Returns 0 when the whole script ran and 1 when a command stopped it. The name test.vts is not
  // opened; it is there for the error messages.
  int run(const std::string& script) {
    out_.str("");
    return driver_.runText(script, "test.vts");
  }
  // Expects one JSON document per line; a line that is anything else throws and so fails the test.
  std::vector<nlohmann::json> outputLines() {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  Engine engine_{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
  std::ostringstream out_;
  // Declared after engine_ and out_ because members are built in that order and it is given both.
  // The null input is what makes the key and press commands answer that input is not available.
  ScriptDriver driver_{engine_, 0.02, nullptr, out_};
  std::unique_ptr<KeyValueStore> previousStore_;
};

TEST_F(Driver, SetsStoreLoadsAdvancesAndDumps) {
  ASSERT_EQ(run(R"(
    set int coins 250
    set string RATED Y
    set intarray levelStars 0,3,2
    set int gone 1
    delete gone
    set-static Global world D
    load "Tiny"
    wait 0.5
    dump
    dump Board/Score
  )"),
            0);
  auto lines = outputLines();
  ASSERT_EQ(lines.size(), 2u);
  const auto& all = lines[0];
  EXPECT_EQ(all["scene"], "Tiny");
  // 0.5 seconds at 0.02 a frame is 25 frames.
  EXPECT_EQ(all["frame"], 25);
  EXPECT_NEAR(all["time"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(all["store"]["coins"], 250);
  EXPECT_EQ(all["store"]["RATED"], "Y");
  EXPECT_EQ(all["store"]["levelStars"], nlohmann::json({0, 3, 2}));
  EXPECT_FALSE(all["store"].contains("gone"));
  EXPECT_EQ(all["statics"]["Global"]["world"], "D");
  EXPECT_EQ(all["statics"]["GlobalValue"]["isSound"], true);
  // Counts Board, Score, Hidden and Other, so a full dump includes inactive objects.
  EXPECT_EQ(all["objects"].size(), 4u);
  const auto& score = lines[1]["objects"];
  ASSERT_EQ(score.size(), 1u);
  EXPECT_EQ(score[0]["path"], "Board/Score");
  EXPECT_EQ(score[0]["components"]["Counter"]["step"], 2);
  // The script's set-static wrote to a real static field, which TearDown does not restore.
  Global::world = "N";
}

// The first dump comes before a frame has run and still shows no scene. The second script runs on
// the same engine, so its one frame completes the load that was waiting.
TEST_F(Driver, LoadTakesEffectAtTheEndOfTheFrame) {
  ASSERT_EQ(run("load Tiny\ndump"), 0);
  EXPECT_EQ(outputLines()[0]["scene"], "");
  ASSERT_EQ(run("frames 1\ndump"), 0);
  EXPECT_EQ(outputLines()[0]["scene"], "Tiny");
}

// The frame after load is needed before Board/Score can be found. Hit returns nothing and prints
// no line, so three calls give two results: 3 times the step of 2 is 6, and Bump takes its sum
// from 0 to 4.
TEST_F(Driver, CallsOperationsAndPrintsResults) {
  ASSERT_EQ(run(R"(
    load Tiny
    frames 1
    call "Board/Score" Counter Hit 3
    call "Board/Score" Counter Total
    call-static Fixture.Statics Bump 4
  )"),
            0);
  auto lines = outputLines();
  ASSERT_EQ(lines.size(), 2u);
  // The double braces make a JSON object with one key; single ones would make an array of two
  // values.
  EXPECT_EQ(lines[0], nlohmann::json({{"result", 6}}));
  EXPECT_EQ(lines[1], nlohmann::json({{"result", 4}}));
}

// One frame at normal speed, then wait 1 at scale 0 adds 1 / 0.02 = 50 more, giving frame 51,
// while game time stays at the 0.02 of the first. A wait measured in game time would never end
// here.
TEST_F(Driver, WaitRunsFramesEvenWhileGameTimeIsStopped) {
  ASSERT_EQ(run("load Tiny\nframes 1\ncall-static Fixture.Statics Bump 0"), 0);
  Time::setTimeScale(0);
  ASSERT_EQ(run("wait 1\ndump"), 0);
  // The scale belongs to the process, so it goes back to 1 before the checks and the next test.
  Time::setTimeScale(1);
  auto lines = outputLines();
  EXPECT_EQ(lines.back()["frame"], 51);
  EXPECT_NEAR(lines.back()["time"].get<double>(), 0.02, 1e-6);
}

TEST_F(Driver, LangSwitchesTheTextsALaterDumpShows) {
  registerRenderTypes();
  registerUiTypes();
  text::registerTextTypes();
  engine_.scenes().registerScene("Label", [] {
    return nlohmann::json::parse(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Continue", "components": [{"type": "RectTransform"},
        {"type": "Text"}, {"type": "LocalizatioWatchToContinue"}]}]}]})");
  });
  // The load takes effect at the end of the first frame, so the second is the first one the label
  // lives through. The call after lang de runs no frame and must answer in German at once.
  ASSERT_EQ(run("lang fr\nload Label\nframes 2\ndump Canvas/Continue\n"
                "lang de\ncall-static HowToPlay gettext"),
            0);
  auto lines = outputLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["objects"][0]["text"], "Regarder vidéo\n pour continuer à jouer ..");
  EXPECT_EQ(lines[1]["result"], "Spielanleitung");
}

TEST_F(Driver, BadCommandsStopWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"frames 1\nfly away", "test.vts:2: unknown command 'fly'"},
      {"set int coins many", "test.vts:1: 'many' is not a 32-bit integer"},
      {"set float coins 1", "test.vts:1: set takes int, string or intarray"},
      {"load \"No Such Scene\"", "test.vts:1: scene 'No Such Scene': no such scene"},
      {"load \"../etc/passwd\"", "test.vts:1: scene '../etc/passwd': not a valid scene name"},
      {"set-static Nowhere x 1", "test.vts:1: no registered class 'Nowhere'"},
      {"set-static Global world 5", "test.vts:1: Global.world: expected a string"},
      {"load Tiny\nframes 1\ncall \"Board/Nope\" Counter Hit 1",
       "test.vts:3: no object 'Board/Nope'"},
      {"load Tiny\nframes 1\ncall \"Board/Score\" Counter Hit",
       "test.vts:3: Counter.Hit needs an argument"},
      {"load Tiny\nframes 1\ncall \"Board/Score\" Counter Hit word",
       "test.vts:3: Counter.Hit: expected"},
      {"press 0.5 1.5", "test.vts:1: input is not available"},
      {"frames \"unclosed", "test.vts:1: unclosed double quote"},
      {"key menu", "test.vts:1: input is not available"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ::testing::internal::CaptureStderr();
    // A check that does not leave the function, so the capture begun above is always closed before
    // the next case begins one.
    EXPECT_EQ(run(c.script), 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// Keys and pads through the input layer: a key press lasts one frame, hold keeps it down for its
// time, pad buttons and axes take their values; bad names and values are refused by line.
struct KeyProbe : Component {
  int spaceFrames = 0, aFrames = 0;
  float leftX = 0;
  bool backDown = false;
  void Update() override {
    // Adds 1 for each frame the key is down, so the total measures how long a press lasted.
    spaceFrames += Input::getKey(KeyCode::Space);
    aFrames += Input::getPadButton(PadButton::A);
    leftX = Input::getPadAxis(PadAxis::LeftX);
    // Latched, so a press seen in a single frame still shows when the script has ended.
    backDown = backDown || Input::getKeyDown(KeyCode::Escape);
  }
};

TEST_F(Driver, KeysHoldAndPadGoThroughTheInputLayer) {
  registerType<KeyProbe>("KeyProbe");
  engine_.addSystem(std::make_unique<InputSystem>(engine_));
  auto step = [this] { engine_.tick(0.02); };
  // Input and driver share one step function, so commands that run frames themselves, such as
  // hold, advance this same engine by 0.02 seconds a time.
  DriverInput input(engine_, step);
  ScriptDriver driver(engine_, 0.02, &input, out_, step);
  engine_.scenes().registerScene("Keys", [] {
    return nlohmann::json::parse(
        R"({"objects": [{"name": "P", "components": [{"type": "KeyProbe"}]}]})");
  });
  ASSERT_EQ(driver.runText("load Keys\nframes 1\nkey space\nframes 3\nhold SPACE 0.1\nframes 2\n"
                           "pad a\nframes 3\npad a 1\nframes 4\npad a 0\npad leftx -0.5\n"
                           "frames 2\npad b\nframes 2\n",
                           "keys.vts"),
            0);
  auto* probe = engine_.world().find("P")->getComponent<KeyProbe>();
  // One frame for the key press and 0.1 / 0.02 = 5 for the hold.
  EXPECT_EQ(probe->spaceFrames, 1 + 5);
  // Without a value, pad a lasts one frame. With 1 it stays down until the 0, over the 4 frames
  // between.
  EXPECT_EQ(probe->aFrames, 1 + 4);
  // The axis was set once and keeps its value through the frames that follow, including those of
  // pad b.
  EXPECT_FLOAT_EQ(probe->leftX, -0.5f);
  EXPECT_TRUE(probe->backDown) << "a pad's B is the back key";
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"key warp", "keys.vts:1: no key named 'warp'"},
      {"hold space", "keys.vts:1: usage: hold NAME SECONDS"},
      {"hold space -1", "keys.vts:1: '-1' is not a number of seconds"},
      {"pad leftx", "keys.vts:1: pad leftx needs a value from -1 to 1"},
      {"pad a 0.5", "keys.vts:1: a pad button is 1 (down) or 0 (up)"},
      {"pad lefty 2", "keys.vts:1: '2' is not a pad value (-1 to 1)"},
      {"pad turbo 1", "keys.vts:1: no pad button or axis named 'turbo'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(driver.runText(c.script, "keys.vts"), 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

TEST(CommandLine, SplitsWordsQuotesAndComments) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // A # opens a comment only where a word would start, so a#b stays whole. Empty quotes give an
  // empty word, which is how a script can store an empty string, and a line with only a comment
  // succeeds with no words.
  const Case cases[] = {
      {"frames 10", {"frames", "10"}},
      {"  load \"Main Menu_Gibbet\"  # the rope menu", {"load", "Main Menu_Gibbet"}},
      {"call \"A/B C\" Comp Op \"say \\\"hi\\\"\"", {"call", "A/B C", "Comp", "Op", "say \"hi\""}},
      {"# only a comment", {}},
      {"set string KEY \"\"", {"set", "string", "KEY", ""}},
      {"tap a#b", {"tap", "a#b"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words;
    std::string error;
    ASSERT_TRUE(splitCommandLine(c.line, words, error)) << c.line;
    EXPECT_EQ(words, c.words) << c.line;
  }
}

}  // namespace
}  // namespace vt::app
