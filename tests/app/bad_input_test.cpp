// Bad input given to the real binary: each row is one input that once crashed, hung or lost
// progress. Every row must end with its exit code and a message naming the problem, and leave
// the saved progress (a "probe" key written beforehand) where it was.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A data folder, an asset folder and scratch files for one row.
class Sandbox {
 public:
  // The row name and the process id go into the folder name, for example
  // "veltrane-bad-FixedStepNaN-4242", so rows and test processes running side by side don't share
  // files. The data folder is not created here; the test copies the seed's into place.
  explicit Sandbox(const std::string& name)
      : dir_(fs::temp_directory_path() /
             ("veltrane-bad-" + name + "-" + std::to_string(::getpid()))) {
    // Process ids are reused, so a folder left by a killed run could have this very name.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "assets" / "scenes");
    fs::create_directories(dir_ / "assets" / "prefabs");
    // Art and sounds are linked to save copying them, while scenes and prefabs are real folders,
    // so a row's files don't land in the shared assets.
    for (const char* shared : {"art", "sounds"})
      fs::create_directory_symlink(fs::path(VT_TEST_ASSET_DIR) / shared, dir_ / "assets" / shared);
  }
  // A row may have taken the write bit off the data folder, and without it an ordinary user can't
  // delete what is inside, so the owner's bits come back first. The error_code overloads keep a
  // failed clean-up from throwing out of a destructor. remove_all deletes the symlinks themselves
  // and not the assets behind them.
  ~Sandbox() {
    std::error_code ec;
    fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path data() const { return dir_ / "data"; }
  fs::path save() const { return data() / "save.sqlite"; }
  std::string assets() const { return (dir_ / "assets").string(); }
  // Returns the full path, ready for a command line. The temporary stream closes at the end of its
  // statement, so the file is complete before the binary starts, and binary mode keeps bytes such
  // as 0xff as given.
  std::string write(const std::string& name, const std::string& text) const {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  std::string scene(const std::string& name, const std::string& text) const {
    write("assets/scenes/" + name + ".json", text);
    return "--assets " + assets() + " --scene " + name + " --frames 2";
  }
  // Runs as the unprivileged user with the data folder given to it (root ignores permissions).
  void handDataTo(const char* user) const {
    // Only ownership changes: the permission bits a row set up are what it tests.
    std::string command = "chown -R " + std::string(user) + " " + dir_.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// A file that can't be opened gives an empty string, the same as an empty file, so the test checks
// separately that the save exists.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The save's "probe" key, read without touching the file (no lock, no journal).
std::optional<long long> probeValue(const fs::path& save) {
  sqlite3* db = nullptr;
  std::string uri = "file:" + save.string() + "?immutable=1";
  // Stays empty when the file can't be opened, has no kv table or has no probe row. An empty
  // optional doesn't equal 7, so each of these fails the caller's comparison.
  std::optional<long long> out;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'probe'", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  // SQLite usually hands out a handle even when opening fails, so the close is outside the if.
  sqlite3_close(db);
  return out;
}

// Writes to the kv table directly because a script can't plant such bytes: the row
// ScriptStoresNonUtf8Text expects the binary to refuse them.
void storeRawText(const fs::path& save, const std::string& key, const std::string& bytes) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1,
                               &st, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  // If the save uses a write-ahead log, this moves the new row into the main file, which is the
  // one the test snapshots and compares.
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

struct ChildRun {
  int exitCode;
  std::string out, err;
};

// Stdout comes back through the pipe and stderr through a file, so a dump can be parsed without
// messages mixed in. The command goes through the shell, which is how the quoted "" in
// EmptyDataDir becomes an empty argument. The shell opens stderr.txt itself, before a prefix such
// as setpriv changes the user.
ChildRun runBinary(const std::string& args, const Sandbox& box, const std::string& prefix = "") {
  fs::path errFile = box.dir() / "stderr.txt";
  std::string command = prefix + VT_BINARY + " --headless " + args + " 2>" + errFile.string();
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  int status = pclose(pipe);
  // Death by signal n becomes 128 + n, the number a shell reports too, so the result is the same
  // whether or not the shell stays in between. A segmentation fault gives 139 and can't pass for
  // an expected 1, 2 or 3.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out, slurp(errFile)};
}

bool runningAsRoot() {
  return ::geteuid() == 0;
}

// How the save must look after the row.
enum class Save {
  Kept,       // the probe key is there, nothing was moved aside
  Identical,  // and the file is byte for byte what it was
};

struct BadInput {
  const char* name;
  // Prepares the sandbox; returns the arguments after --headless.
  std::function<std::string(const Sandbox&)> setup;
  int exitCode;
  // An empty fragment is found in any text, so a row with "" makes no demand on the message.
  const char* message;  // a fragment of stderr
  Save save = Save::Kept;
  bool asNobody = false;  // permission cases: root ignores permissions
  // Put straight in front of the binary's path, so it must end in a space. In the two signal rows,
  // timeout sends the signal after 4 seconds and passes on the child's own status; a child still
  // alive 20 seconds later is killed, which gives 137 and fails the row.
  std::string prefix = "";
};

// GoogleTest finds this by argument type and prints the row's name in place of the struct's raw
// bytes.
void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.name;
}

std::string dataDir(const Sandbox& b) {
  return "--data-dir " + b.data().string();
}
// The file name s.vts is part of the messages that rows expect, such as "s.vts:1:".
std::string script(const Sandbox& b, const std::string& text) {
  return dataDir(b) + " --script " + b.write("s.vts", text);
}

// A scene nested `depth` objects deep.
std::string deepScene(int depth) {
  // Depth 2 gives {"name": "n", "children": [{"name": "n", "children": []}]} inside the objects
  // list. Loops build it, so a great depth costs the test no stack.
  std::string s;
  for (int i = 0; i < depth; ++i) s += "{\"name\": \"n\", \"children\": [";
  for (int i = 0; i < depth; ++i) s += "]}";
  return "{\"objects\": [" + s + "]}";
}

const BadInput kCases[] = {
    // Settings
    {"SettingsIsAFolder",
     [](const Sandbox& b) { return dataDir(b) + " --settings " + b.dir().string(); }, 2,
     "is a folder, not a file", Save::Identical},
    {"SettingsNumberTooLargeForADouble",
     [](const Sandbox& b) {
       return dataDir(b) + " --settings " + b.write("s.json", R"({"language": 1e400})");
     },
     2, "number overflow", Save::Identical},
    {"UnknownPresenterIsNamed",
     [](const Sandbox& b) {
       return dataDir(b) + " --settings " + b.write("s.json", R"({"presenter": "gpu"})");
     },
     2, "presenter: must be software or accelerated", Save::Identical},
    {"LongBadLanguageCodeIsNotEchoedWhole",
     [](const Sandbox& b) {
       // Ten million x's and the "!" make the 10000001 bytes that the message must report. Echoing
       // the code itself would break the 20,000-byte limit on stderr.
       return dataDir(b) + " --settings " +
              b.write("s.json", "{\"language\": \"" + std::string(10'000'000, 'x') + "!\"}");
     },
     2, "(10000001 bytes)", Save::Identical},
    // Command line
    {"FramesBeyondTheLimit",
     [](const Sandbox& b) { return dataDir(b) + " --frames 99999999999999999999999"; }, 2,
     "--frames", Save::Identical},
    {"FixedStepNaN", [](const Sandbox& b) { return dataDir(b) + " --fixed-dt nan --frames 1"; }, 2,
     "not a finite number", Save::Identical},
    {"EmptyDataDir", [](const Sandbox&) { return std::string("--data-dir \"\" --frames 1"); }, 2,
     "empty folder name", Save::Identical},
    {"ScreenshotToAFullDisk",
     [](const Sandbox& b) { return dataDir(b) + " --frames 1 --screenshot /dev/full"; }, 1,
     "cannot write /dev/full"},
    // Scripts
    {"ScriptFramesBeyondTheLimit",
     [](const Sandbox& b) { return script(b, "frames 99999999999\n"); }, 1,
     "s.vts:1: '99999999999' is not a frame count"},
    {"ScriptWaitBeyondTheLimit", [](const Sandbox& b) { return script(b, "wait 1e18\n"); }, 1,
     "s.vts:1: '1e18' is not a number of seconds"},
    {"ScriptCallWithAnOutOfRangeNumber",
     [](const Sandbox& b) {
       // The call is on the script's second line, hence "s.vts:2" in the message. Unlike 1e400,
       // 1e300 fits in a double.
       return script(b, "frames 1\ncall \"GamesHandler\" GamesHandler SelectGame 1e300\n");
     },
     1, "s.vts:2: GamesHandler.SelectGame"},
    {"ScriptStoresNonUtf8Text",
     [](const Sandbox& b) { return script(b, "set string name \"\xff\xfe\"\n"); }, 1,
     "s.vts:1: the key or the text is not UTF-8"},
    {"StoredNonUtf8TextIsDumpedEscaped",
     [](const Sandbox& b) {
       storeRawText(b.save(), "legacy", "ok\xff");
       return script(b, "dump\n");
     },
     0, ""},
    {"TerminatedScriptStops", [](const Sandbox& b) { return script(b, "frames 1000000\n"); },
     128 + SIGTERM, "stopped by a signal", Save::Kept, false,
     "timeout --preserve-status -k 20 -s TERM 4 "},
    {"InterruptedScriptStops", [](const Sandbox& b) { return script(b, "frames 1000000\n"); },
     128 + SIGINT, "stopped by a signal", Save::Kept, false,
     "timeout --preserve-status -k 20 -s INT 4 "},
    // Scenes
    {"SceneNumberTooLargeForADouble",
     [](const Sandbox& b) {
       return dataDir(b) + " " +
              b.scene("bad",
                      R"({"objects": [{"name": "A", "transform": {"position": [1e400, 0]}}]})");
     },
     1, "scenes/bad.json: not valid JSON: number overflow"},
    {"ScenePositionTooLargeForAFloat",
     [](const Sandbox& b) {
       // 1e39 fits in a double but is above the largest float, about 3.4e38, so the JSON parses
       // and the refusal has to come from the scene's own checks. The next row's -3e20 fits in a
       // float too and tests the scene limit alone.
       return dataDir(b) + " " +
              b.scene("bad", R"({"objects": [{"name": "A", "transform": {"position": [1e39, 0]},
                 "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}]})");
     },
     1, "A: transform.position: 1e+39 is too large for a float"},
    {"ScenePositionBeyondTheSceneLimit",
     [](const Sandbox& b) {
       return dataDir(b) + " " +
              b.scene("bad", R"({"objects": [{"name": "A", "transform": {"position": [0, -3e20]},
                 "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}]})");
     },
     1, "A: transform.position: -3e+20 is beyond"},
    {"SceneScaleTooLarge",
     [](const Sandbox& b) {
       return dataDir(b) + " " +
              b.scene("bad", R"({"objects": [{"name": "A", "transform": {"scale": 1e39},
                 "components": [{"type": "CircleCollider2D"}]}]})");
     },
     1, "A: transform.scale: 1e+39 is too large"},
    {"SceneHingeJointedToItself",
     [](const Sandbox& b) {
       return dataDir(b) + " " + b.scene("bad", R"({"objects": [{"name": "Door", "components": [
                 {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"},
                 {"type": "HingeJoint2D", "connectedBody": "Door"}]}]})");
     },
     0, "HingeJoint2D on 'Door' is connected to its own body"},
    {"SceneNestedTooDeep",
     [](const Sandbox& b) { return dataDir(b) + " " + b.scene("bad", deepScene(15000)); }, 1,
     "objects nest deeper than 128 levels"},
    {"ScenePrefabFanOut",
     [](const Sandbox& b) {
       b.write("assets/prefabs/p0.json", R"({"name": "leaf"})");
       // Each level refers ten times to the one below, so p8 stands for 1 + 10 + ... + 10^8 =
       // 111,111,111 objects from nine small files. p4 makes 11,111 and p5 would make 111,111, so
       // the limit of 50000 has to act while prefabs are being expanded.
       for (int level = 1; level <= 8; ++level) {
         std::string children;
         for (int i = 0; i < 10; ++i)
           children +=
               std::string(i ? "," : "") + "{\"prefab\": \"p" + std::to_string(level - 1) + "\"}";
         b.write("assets/prefabs/p" + std::to_string(level) + ".json",
                 "{\"name\": \"n\", \"children\": [" + children + "]}");
       }
       return dataDir(b) + " " + b.scene("bad", R"({"objects": [{"prefab": "p8"}]})");
     },
     1, "more than 50000 objects"},
    // Saves the game may not write
    {"UnreadableSaveIsLeftWhereItIs",
     [](const Sandbox& b) {
       fs::permissions(b.save(), fs::perms::none);
       return script(b, "set int coins 5\nframes 1\n");
     },
     3, "cannot be opened", Save::Identical, true},
    {"ReadOnlyFolderRunsFromACopyOfItsKeys",
     [](const Sandbox& b) {
       std::string args = script(b, "dump\nset int coins 5\nframes 1\n");
       // Read and execute bits still let the folder be listed and the save opened, but no file can
       // be created in it, including SQLite's journal.
       fs::permissions(b.data(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
       return args;
     },
     3, "read-only", Save::Identical, true},
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {
 protected:
  // One save with progress, copied into every row's data folder.
  static void SetUpTestSuite() {
    // The binary writes the seed itself, so the save has its real layout. The checks below stop
    // the suite from running on a seed without the probe key.
    seed_ = std::make_unique<Sandbox>("seed");
    ChildRun made = runBinary(script(*seed_, "set int probe 7\nframes 1\n"), *seed_);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_EQ(probeValue(seed_->save()), 7);
  }
  static void TearDownTestSuite() { seed_.reset(); }
  static inline std::unique_ptr<Sandbox> seed_;
};

TEST_P(BadInputTest, ClearErrorAndTheSaveSurvives) {
  const BadInput& c = GetParam();
  if (c.asNobody && !runningAsRoot())
    GTEST_SKIP() << "needs root to run as nobody (setpriv); as another user the permission "
                    "bits would not be the ones set up here";
  Sandbox box(c.name);
  fs::copy(seed_->data(), box.data(), fs::copy_options::recursive);
  // The setup runs before the snapshot because it may change the save, as the row with legacy text
  // does. The change of owner comes later still, so it covers the files the setup wrote.
  std::string args = c.setup(box);
  const std::string before = slurp(box.save());
  std::string prefix = c.prefix;
  if (c.asNobody) {
    box.handDataTo("nobody");
    // The sandbox folder itself stays listable; only the data folder's own bits matter.
    prefix = "setpriv --reuid=nobody --regid=nogroup --clear-groups " + prefix;
  }
  ChildRun run = runBinary(args, box, prefix);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err.substr(0, 2000);
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err.substr(0, 4000);
  EXPECT_LT(run.err.size(), 20'000u) << "stderr echoes too much";
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err.substr(0, 2000);
  // The undefined-behaviour sanitizer prints this phrase and by default lets the program go on, so
  // the exit code alone might not show it.
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err.substr(0, 2000);

  // The save: still there, still holding its progress, nothing moved aside.
  ASSERT_TRUE(fs::exists(box.save()));
  for (const auto& entry : fs::directory_iterator(box.data())) {
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  }
  if (c.save == Save::Identical) {
    EXPECT_EQ(slurp(box.save()), before) << "the save changed";
  }
  std::error_code ec;
  // One row removed all the save's permissions; they are restored so the probe can be read. This
  // changes no content.
  fs::permissions(box.save(), fs::perms::owner_read | fs::perms::owner_write, ec);
  EXPECT_EQ(probeValue(box.save()), 7);

  // The extra checks are chosen by row name, so renaming the row in kCases without changing it
  // here would silently skip them. The expected value is a backslash followed by xff as plain
  // characters, not the byte 0xff.
  if (std::string(c.name) == "StoredNonUtf8TextIsDumpedEscaped") {
    nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump["store"]["legacy"], "ok\\xff");
    EXPECT_EQ(dump["errors"], 0);
  }
  if (std::string(c.name) == "ReadOnlyFolderRunsFromACopyOfItsKeys") {
    nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump["store"]["probe"], 7) << "the keys of a readable save are used";
  }
}

// The row's name becomes the end of the test's name, so GoogleTest needs it to be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Binary, BadInputTest, ::testing::ValuesIn(kCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
