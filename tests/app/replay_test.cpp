// Recorded sessions and the monkey, through the real binary: a recording replays to its own
// stateHash run after run and at any number of drawing threads, a changed end state exits 3,
// a bad file is refused with its file and line, and the monkey is reproducible.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run of the binary left behind: its exit code, or -1 if it did not end by a normal exit,
// and the full text of both output streams.
struct ChildRun {
  int exitCode;
  std::string out;
  std::string err;
};

class Replays : public ::testing::Test {
 protected:
  // The process id and the test's name together keep tests that run at the same time in separate
  // processes out of each other's files. The directory is emptied first because an earlier process
  // may have had the same id and left files there.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("veltrane-replay-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // popen hands back only standard output, so the shell sends standard error to a file that is
  // read once the child is done. Each call overwrites that file, which is why the result holds a
  // copy of its text. The shell splits args at spaces, so one string can carry several flags.
  ChildRun run(const std::string& args) {
    fs::path err = dir_ / "stderr.txt";
    std::string command = std::string(VT_BINARY) + " --headless " + args + " 2>" + err.string();
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // pclose waits for the child to end. Reading stderr.txt before it could miss the last
    // messages.
    int status = pclose(pipe);
    std::ifstream in(err);
    // The wait status is not the exit code itself and has to be unpacked. The -1 for an abnormal
    // end matches none of the codes 0, 2 and 3 that the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out,
            std::string(std::istreambuf_iterator<char>(in), {})};
  }
  // Parses the last non-empty line with exceptions off: output that is empty or not JSON gives a
  // discarded value, so a caller's is_object() check fails and can print the raw output instead of
  // the test ending in a parse exception.
  static nlohmann::json lastLine(const std::string& out) {
    std::istringstream lines(out);
    std::string line, last;
    while (std::getline(lines, line))
      if (!line.empty()) last = line;
    return nlohmann::json::parse(last, nullptr, false);
  }
  // Blank lines are kept, so index i is line i + 1 of the file. A file that cannot be opened gives
  // an empty vector.
  static std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before a child is given its path. Writing to the same name again replaces the old text.
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  // Records a fixture script; returns the replay file.
  fs::path record(const std::string& fixture) {
    fs::path replay = dir_ / (fixture + ".replay");
    // The data directory lies inside the test's own directory, so TearDown removes it together
    // with the recording.
    ChildRun r = run("--fixed-dt 0.02 --data-dir " + (dir_ / "data").string() + " --script " +
                     std::string(VT_TEST_FIXTURE_DIR) + "/app/" + fixture + ".vts --record " +
                     replay.string());
    // An ASSERT needs a function that returns void, so a failed recording is only noted here and
    // the caller goes on with the path.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return replay;
  }
  // The hash stands in the end line, so the file must be a finished recording: an empty one has no
  // last line, and a last line that is not JSON throws.
  static std::string recordedHash(const fs::path& replay) {
    return nlohmann::json::parse(linesOf(replay).back())["stateHash"];
  }
  fs::path dir_;
};

// A rope shot and a slingshot throw: each replays to the hash it recorded, twice, and the
// number of drawing threads changes nothing.
TEST_F(Replays, LevelsReplayToTheirRecordedHash) {
  for (const char* fixture : {"replay_rope_shot", "replay_sling_throw"}) {
    SCOPED_TRACE(fixture);
    fs::path replay = record(fixture);
    std::string recorded = recordedHash(replay);
    std::vector<std::string> hashes;
    // The two runs with one thread show that a replay repeats itself; the run with four between
    // them shows that the thread count does not matter.
    for (const char* threads : {"1", "4", "1"}) {
      ChildRun r = run("--replay " + replay.string() + " --raster-threads " + threads);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      nlohmann::json dump = lastLine(r.out);
      // Has to stop the test, because value() below throws on anything but an object.
      ASSERT_TRUE(dump.is_object()) << r.out;
      EXPECT_EQ(dump["errors"], 0);
      // A dump without a hash adds an empty string, which then fails the comparison with the
      // recorded one.
      hashes.push_back(dump.value("stateHash", ""));
    }
    for (const std::string& h : hashes) EXPECT_EQ(h, recorded);
  }
}

// The file holds what the session did: the driver's commands, the pointer, the trip to the
// background; the end line counts the frames run.
TEST_F(Replays, RecordingHoldsCommandsInputAndTheEnd) {
  fs::path replay = record("replay_sling_throw");
  std::vector<std::string> lines = linesOf(replay);
  // The least a useful recording can hold is a header, one event and the end line.
  ASSERT_GE(lines.size(), 3u);
  nlohmann::json header = nlohmann::json::parse(lines.front());
  EXPECT_EQ(header["format"], "veltrane-replay");
  EXPECT_EQ(header["version"], 1);
  EXPECT_EQ(header["frameStep"], 0.02);
  EXPECT_EQ(header["scene"], "AllGamesMainScene");
  std::vector<std::string> kinds;
  // Starts at 1 and stops before the last line, since the header and the end line are not events
  // and are checked apart.
  for (size_t i = 1; i + 1 < lines.size(); ++i)
    kinds.push_back(nlohmann::json::parse(lines[i])["kind"]);
  auto has = [&](const char* k) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); };
  for (const char* k :
       {"command", "pointer-down", "pointer-move", "pointer-up", "app-pause", "app-resume"})
    EXPECT_TRUE(has(k)) << k;
  nlohmann::json end = nlohmann::json::parse(lines.back());
  EXPECT_EQ(end["end"], true);
  // At 0.02 seconds a frame, 300 frames are 6 seconds of play.
  EXPECT_GT(end["frames"].get<int>(), 300);
}

// Makes two files from one good recording: one whose end line carries another hash, and one
// without its end line. Both can be read but fail as replays, hence exit code 3 and not the 2 of a
// refused file.
TEST_F(Replays, ChangedEndStateOrCutRecordingExitsThree) {
  fs::path replay = record("replay_rope_shot");
  std::vector<std::string> lines = linesOf(replay);
  std::string hash = recordedHash(replay);
  std::string other = hash;
  // Turns a leading 0 into 1 and anything else into 0, so the hash surely differs yet stays 16 hex
  // digits. A malformed hash would be refused with code 2 before the end states were compared.
  other[0] = other[0] == '0' ? '1' : '0';
  std::string changed, cut;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (i + 1 == lines.size()) line.replace(line.find(hash), hash.size(), other);
    changed += line + "\n";
    if (i + 1 < lines.size()) cut += lines[i] + "\n";
  }
  ChildRun r = run("--replay " + write("changed.replay", changed).string());
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("the end state differs"), std::string::npos) << r.err;
  // The dump shows the hash the replay reached, not the one in the file, so the run itself still
  // matched the recording.
  EXPECT_EQ(lastLine(r.out)["stateHash"], hash);
  r = run("--replay " + write("cut.replay", cut).string());
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("cut short"), std::string::npos) << r.err;
}

TEST_F(Replays, BadFilesAreRefusedWithFileAndLine) {
  // A complete header, so that the cases built on it fail at a later line. The pieces join into
  // one line, and the newline is added outside them because a raw string would keep \n as two
  // characters.
  const std::string header =
      R"({"format":"veltrane-replay","version":1,"seed":1,"frameStep":0.02,"physicsStep":0.02,)"
      R"("width":1280,"height":720,"scene":"AllGamesMainScene","language":"en","ads":"none",)"
      R"("serviceClock":0,"store":{}})";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", ":1: the file is empty"},
      {"not json\n", ":1: not a JSON line"},
      {R"({"format":"other"})"
       "\n",
       ":1: not a replay file"},
      {R"({"format":"veltrane-replay","version":9})"
       "\n",
       ":1: replay format version 9 is not supported"},
      {header + "\n" + R"({"frame":3,"kind":"warp"})" + "\n", ":2: unknown event kind 'warp'"},
      {header + "\n" + R"({"frame":3,"kind":"key-down","key":"Hyper"})" + "\n",
       ":2: unknown key 'Hyper'"},
      {header + "\n" + R"({"frame":3,"kind":"pointer-down","button":0,"x":1})" + "\n",
       ":2: missing \"y\""},
      {header + "\n" + R"({"frame":5,"kind":"app-pause"})" + "\n" +
           R"({"frame":4,"kind":"app-resume"})" + "\n",
       ":3: frame 4 comes after frame 5"},
      {header + "\n" + R"({"end":true,"frames":2,"stateHash":"xyz"})" + "\n",
       ":2: \"stateHash\" must be 16 lowercase hex digits"},
      {header + "\n" + R"({"end":true,"frames":2,"stateHash":"0123456789abcdef"})" + "\n" +
           R"({"frame":3,"kind":"app-pause"})" + "\n",
       ":3: nothing may follow the end line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fs::path file = write("bad.replay", c.text);
    ChildRun r = run("--replay " + file.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(file.string() + c.message), std::string::npos) << r.err;
  }
}

// The same seed plays the same game, from a fresh store or from the seed's progress; its
// recording replays to the monkey's end state (the progress is in the recorded store).
TEST_F(Replays, MonkeyIsReproducibleAndReplays) {
  for (const char* start : {"fresh", "progress"}) {
    SCOPED_TRACE(start);
    fs::path replay = dir_ / (std::string(start) + ".replay");
    std::string args = std::string("--monkey 60 --seed 5 --monkey-start ") + start;
    // Only this first run records; the second, below, uses the same arguments without --record.
    ChildRun first = run(args + " --record " + replay.string());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    nlohmann::json summary = lastLine(first.out);
    ASSERT_TRUE(summary.is_object()) << first.out;
    EXPECT_EQ(summary["events"], 60);
    EXPECT_EQ(summary["errors"], 0);
    EXPECT_EQ(summary["ok"], true);
    EXPECT_TRUE(summary["deadEnd"].is_null());
    EXPECT_GE(summary["scenes"].value("AllGamesMainScene", 0), 1);
    EXPECT_GE(summary["scenes"].size(), 2u) << "the monkey never left the hub";
    // What it visited and what it did not are the game's scenes, apart.
    ASSERT_TRUE(summary["unvisited"].is_array());
    EXPECT_GT(summary["unvisited"].size(), 0u) << "60 events see the whole game?";
    for (const auto& name : summary["unvisited"])
      EXPECT_FALSE(summary["scenes"].contains(name.get<std::string>())) << name;
    // The run may or may not reach this level, so either list will do. The loop above has already
    // shown that no name is in both.
    EXPECT_TRUE(std::find(summary["unvisited"].begin(), summary["unvisited"].end(), "LEVEL224") !=
                    summary["unvisited"].end() ||
                summary["scenes"].contains("LEVEL224"))
        << "level scenes are listed too";
    // Each visited scene has the event it first came at; the hub is where the run begins.
    ASSERT_TRUE(summary["firstVisitEvent"].is_object());
    // Equal sizes, with each first-visit name found among the scenes below, mean that both hold
    // the same names.
    EXPECT_EQ(summary["firstVisitEvent"].size(), summary["scenes"].size());
    // The default of -1 makes a missing hub fail here, where 0 would hide it.
    EXPECT_EQ(summary["firstVisitEvent"].value("AllGamesMainScene", -1), 0);
    for (const auto& [name, at] : summary["firstVisitEvent"].items()) {
      EXPECT_TRUE(summary["scenes"].contains(name)) << name;
      EXPECT_GE(at.get<long>(), 0) << name;
      EXPECT_LE(at.get<long>(), 60) << name;
    }

    ChildRun again = run(args);
    nlohmann::json second = lastLine(again.out);
    for (const char* key : {"events", "frames", "scenes", "firstVisitEvent", "quits", "unvisited"})
      EXPECT_EQ(second[key], summary[key]) << key;
    EXPECT_TRUE(second["replay"].is_null()) << "a run that passed keeps no replay";

    ChildRun replayed = run("--replay " + replay.string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(lastLine(replayed.out)["stateHash"], recordedHash(replay));
  }
}

// A dump reads the hash without changing it; a frame, a store write or a click changes it.
TEST_F(Replays, StateHashMovesWithTheStateOnly) {
  fs::path script = write("hash.vts", R"(wait 0.5
dump
dump
set int coins 5
dump
frames 1
dump
)");
  ChildRun r = run("--data-dir " + (dir_ / "data").string() + " --script " + script.string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> hashes;
  std::istringstream lines(r.out);
  // Keeps only the lines that open a JSON object, so other output does not disturb the count of
  // four dumps.
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') hashes.push_back(nlohmann::json::parse(line)["stateHash"]);
  ASSERT_EQ(hashes.size(), 4u);
  // Nothing runs between the first two dumps. The third follows a store write with no frame run,
  // and the fourth follows a single frame, so each cause is seen alone.
  EXPECT_EQ(hashes[0], hashes[1]);
  EXPECT_NE(hashes[1], hashes[2]);
  EXPECT_NE(hashes[2], hashes[3]);
  for (const std::string& h : hashes) EXPECT_EQ(h.size(), 16u);
}

TEST_F(Replays, MonkeyFlagsAreChecked) {
  // No events at all, two flags that do not go with the monkey, an unknown start, and a valid
  // start without --monkey: each ends with 2, the code a bad replay file also gives.
  for (const char* args : {"--monkey 0", "--monkey 10 --frames 5", "--monkey 5 --replay /dev/null",
                           "--monkey 5 --monkey-start deep", "--monkey-start progress"})
    EXPECT_EQ(run(args).exitCode, 2) << args;
}

}  // namespace
