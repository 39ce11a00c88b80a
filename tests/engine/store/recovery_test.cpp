// Files that are not a healthy store, and places where no file can be kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/store/key_value_store.h"
#include "engine/store/move_aside.h"
#include "tests/engine/store/store_test_support.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A sound SQLite database without a kv table: it opens without an SQLite error, so it has to be
// turned down by its schema.
void writeWrongTable(const fs::path& file) {
  test::RawDatabase raw(file);
  raw.exec(
      "CREATE TABLE settings (name TEXT, value INTEGER); INSERT INTO settings VALUES ('a', 1)");
}

// A table of the right name is not enough: the extra column must get this file refused with the
// same problem text as one that has no kv table at all.
void writeKvWithOtherColumns(const fs::path& file) {
  test::RawDatabase raw(file);
  raw.exec("CREATE TABLE kv (k TEXT, v TEXT, extra INTEGER); INSERT INTO kv VALUES ('a', 'b', 1)");
}

// The store writes a regular file first and its user_version is raised afterwards, so the version
// number is the one thing wrong with it.
void writeStoreFromNewerBuild(const fs::path& file) {
  {
    // The inner block closes the store before the raw connection opens the same file.
    const auto store = KeyValueStore::open(file);
    store->setInt("a", 1);
    store->flush();
  }
  test::RawDatabase raw(file);
  raw.exec("PRAGMA user_version = 2");
}

void writeStoreWithDamagedPages(const fs::path& file) {
  {
    const auto store = KeyValueStore::open(file);
    // 300 values of 200 bytes make 60000 bytes before keys and overhead, well past the three
    // 4096-byte pages that the size check below asks for.
    for (int i = 0; i < 300; ++i) {
      store->setString("key-" + std::to_string(i),
                       std::string(200, static_cast<char>('a' + i % 26)));
    }
    store->flush();
  }
  std::string bytes = test::readBytes(file);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // Page 1 stays intact so the file still looks like SQLite; the pages after it do not.
  const std::string junk = test::junkBytes(2 * 4096, 7);
  // Junk of equal length overwrites bytes 4096 to 12287, so the file keeps its size and later
  // pages keep their offsets.
  bytes.replace(4096, junk.size(), junk);
  test::writeBytes(file, bytes);
}

// Every page is sound, but an index no longer matches its table: only a full check sees it.
void writeStoreWithIndexOutOfStep(const fs::path& file) {
  {
    // A real store comes first so that the kv schema passes and the check of the index is what
    // fails.
    const auto store = KeyValueStore::open(file);
    store->setInt("a", 1);
    store->flush();
  }
  test::RawDatabase raw(file);
  // writable_schema lets the stored index text be edited without rebuilding the index. Its entries
  // stay in the order 1, 2, 3 while the text now promises 3, 2, 1. A single row would fit both
  // orders, hence three.
  raw.exec(
      "CREATE TABLE notes (x INTEGER); CREATE INDEX notes_x ON notes (x);"
      "INSERT INTO notes VALUES (1), (2), (3);"
      "PRAGMA writable_schema = ON;"
      "UPDATE sqlite_schema SET sql = 'CREATE INDEX notes_x ON notes (x DESC)' "
      "WHERE name = 'notes_x';");
}

void writeJunk(const fs::path& file) {
  test::writeBytes(file, test::junkBytes(8192, 1));
}

// An empty main file with a non-empty -wal beside it has to count as bad, and the -wal must be
// kept along with it.
void writeEmptyFileWithWal(const fs::path& file) {
  test::writeBytes(file, "");
  // The += works on a temporary copy, so file keeps its name, and it extends the name where /
  // would add a path component.
  test::writeBytes(fs::path(file) += "-wal", test::junkBytes(1000, 4));
}

void writeJunkWithSiblings(const fs::path& file) {
  writeJunk(file);
  test::writeBytes(fs::path(file) += "-wal", test::junkBytes(1000, 2));
  test::writeBytes(fs::path(file) += "-shm", test::junkBytes(32768, 3));
}

// name becomes part of the generated test name, so it has to be unique and free of spaces and
// punctuation. expectedProblem is a substring, looked for in both the log and the open report.
struct BadFileCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* expectedProblem;
};

class StoreBadFileTest : public ::testing::TestWithParam<BadFileCase> {
 protected:
  test::TempDir dir_;
};

// Takes one bad file through the whole recovery: its bytes are recorded, open() moves it aside,
// the moved files are compared, and a key written to the new store must survive a reopen.
TEST_P(StoreBadFileTest, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
  const fs::path file = dir_ / "save.sqlite";
  GetParam().make(file);
  // Keyed by suffix, with the empty suffix for the main file. It has to be filled before open(),
  // which moves the files away.
  std::map<std::string, std::string> original;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (fs::exists(fs::path(file) += suffix))
      original[suffix] = test::readBytes(fs::path(file) += suffix);
  }

  testing::internal::CaptureStderr();
  {
    const auto store = KeyValueStore::open(file);
    const std::string log = testing::internal::GetCapturedStderr();
    const StoreOpenReport& report = store->openReport();
    EXPECT_THAT(log, HasSubstr("store: " + file.string() + ": " + GetParam().expectedProblem));
    EXPECT_THAT(report.problem, HasSubstr(GetParam().expectedProblem));
    EXPECT_FALSE(report.inMemoryFallback);
    EXPECT_TRUE(report.createdNewFile);
    EXPECT_EQ(store->file(), file);
    // MatchesRegex needs the whole name to match, so a numbered name such as one ending in -2
    // would fail.
    EXPECT_THAT(report.movedAsideTo.filename().string(),
                testing::MatchesRegex(R"(save\.sqlite\.corrupt-[0-9]{8}-[0-9]{6})"));
    EXPECT_EQ(report.movedAsideTo.parent_path(), file.parent_path());
    EXPECT_THAT(log, HasSubstr(report.movedAsideTo.string()));
    for (const auto& [suffix, bytes] : original) {
      const std::string moved = test::readBytes(fs::path(report.movedAsideTo) += suffix);
      // Compared as a bool: a failure would otherwise print kilobytes of junk.
      EXPECT_TRUE(moved == bytes) << "original" << suffix << " (" << bytes.size()
                                  << " bytes) not kept byte for byte; got " << moved.size();
    }
    EXPECT_TRUE(store->entries().empty());
    store->setInt("fresh", 1);
    ASSERT_TRUE(store->commit());
  }
  // The first store is closed by now, so the key must come from disk, and an ok report shows that
  // the replacement file is not itself taken for a bad one.
  const auto reopened = KeyValueStore::open(file);
  EXPECT_TRUE(reopened->openReport().ok()) << reopened->openReport().problem;
  EXPECT_EQ(reopened->getInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreBadFileTest,
    ::testing::Values(
        BadFileCase{"Junk", writeJunk, "is not an SQLite database"},
        BadFileCase{"JunkWithWalAndShm", writeJunkWithSiblings, "is not an SQLite database"},
        BadFileCase{"EmptyFileWithWal", writeEmptyFileWithWal, "is empty but"},
        BadFileCase{"OtherTable", writeWrongTable, "is an SQLite database but not a save store"},
        BadFileCase{"KvWithOtherColumns", writeKvWithOtherColumns,
                    "is an SQLite database but not a save store"},
        BadFileCase{"NewerSchema", writeStoreFromNewerBuild,
                    "has a schema version this build does not read"},
        BadFileCase{"DamagedPages", writeStoreWithDamagedPages,
                    "cannot be read: database disk image is malformed"},
        BadFileCase{"IndexOutOfStep", writeStoreWithIndexOutOfStep,
                    "fails the SQLite integrity check"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(StoreMoveAsideTest, ASecondMoveInTheSameSecondGetsItsOwnName) {
  test::TempDir dir;
  const fs::path file = dir / "save.sqlite";
  // One shared time makes the two names collide for certain, where two clock readings might fall
  // in different seconds.
  const auto now = std::chrono::system_clock::now();
  test::writeBytes(file, "first");
  const MoveAsideResult first = moveFileAside(file, now);
  test::writeBytes(file, "second");
  const MoveAsideResult second = moveFileAside(file, now);
  ASSERT_TRUE(first.error.empty() && second.error.empty()) << first.error << second.error;
  EXPECT_NE(first.movedTo, second.movedTo);
  EXPECT_EQ(second.movedTo.string(), first.movedTo.string() + "-2");
  EXPECT_EQ(test::readBytes(first.movedTo), "first");
  EXPECT_EQ(test::readBytes(second.movedTo), "second");
  EXPECT_FALSE(fs::exists(file));
}

// A file the game may not read says nothing about its contents: it stays where it is, untouched.
// (Run as root, the binary's bad-input table covers this as nobody.)
TEST(StoreUnreadableFileTest, IsLeftWhereItIs) {
  if (test::runningAsRoot()) GTEST_SKIP() << "root ignores file permissions";
  test::TempDir dir;
  const fs::path file = dir / "save.sqlite";
  {
    const auto store = KeyValueStore::open(file);
    store->setInt("a", 1);
    ASSERT_TRUE(store->flush());
  }
  const std::string bytes = test::readBytes(file);
  fs::permissions(file, fs::perms::none);
  testing::internal::CaptureStderr();
  const auto store = KeyValueStore::open(file);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              HasSubstr(file.string() + ": cannot be opened: Permission denied"));
  EXPECT_TRUE(store->openReport().movedAsideTo.empty());
  EXPECT_TRUE(store->openReport().inMemoryFallback);
  store->setInt("a", 2);
  store->commit();
  // The store runs from memory here, so the new value cannot reach the file and lostWrites() has
  // to say so.
  EXPECT_NE(store->lostWrites(), "");
  // Without read permission readBytes would return an empty string and the comparison would fail
  // for the wrong reason.
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_TRUE(test::readBytes(file) == bytes);
}

// Where nothing can be written the store still works, from memory.
TEST(StoreFallbackTest, ParentThatIsAFileFallsBackToMemory) {
  test::TempDir dir;
  test::writeBytes(dir / "not-a-dir", "x");
  const fs::path file = dir / "not-a-dir" / "save.sqlite";
  testing::internal::CaptureStderr();
  const auto store = KeyValueStore::open(file);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("store: cannot create directory"));
  EXPECT_TRUE(store->openReport().inMemoryFallback);
  EXPECT_THAT(store->openReport().problem, HasSubstr(file.string()));
  EXPECT_TRUE(store->file().empty());
  store->setInt("a", 1);
  EXPECT_TRUE(store->commit());
  EXPECT_EQ(store->getInt("a"), 1);
  EXPECT_EQ(test::readBytes(dir / "not-a-dir"), "x");
}

TEST(StoreFallbackTest, DirectoryWithoutWritePermissionFallsBackToMemory) {
  if (test::runningAsRoot()) GTEST_SKIP() << "root ignores directory permissions";
  test::TempDir dir;
  fs::create_directory(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  testing::internal::CaptureStderr();
  const auto store = KeyValueStore::open(dir / "locked" / "save.sqlite");
  // The text is not checked, but the capture has to be ended before another one can start.
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store->openReport().inMemoryFallback);
  EXPECT_TRUE(store->openReport().movedAsideTo.empty());
  store->setString("a", "b");
  EXPECT_TRUE(store->commit());
  EXPECT_EQ(store->getString("a"), "b");
}

// Unlike an unreadable file, a read-only one can still be loaded, so the in-memory store must
// begin with the saved keys.
TEST(StoreFallbackTest, ReadOnlyStoreRunsFromMemoryWithItsKeys) {
  if (test::runningAsRoot()) GTEST_SKIP() << "root ignores file permissions";
  test::TempDir dir;
  const fs::path file = dir / "save.sqlite";
  {
    const auto store = KeyValueStore::open(file);
    store->setInt("level", 12);
    ASSERT_TRUE(store->flush());
  }
  const std::string bytes = test::readBytes(file);
  fs::permissions(file, fs::perms::owner_read);
  testing::internal::CaptureStderr();
  const auto store = KeyValueStore::open(file);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("is read-only"));
  EXPECT_TRUE(store->openReport().inMemoryFallback);
  EXPECT_TRUE(store->openReport().movedAsideTo.empty()) << "a good file is never moved";
  EXPECT_EQ(store->getInt("level"), 12);
  EXPECT_EQ(test::readBytes(file), bytes);
}

// The path exists but holds a directory, which must be neither replaced nor moved aside: the store
// falls back to memory.
TEST(StoreFallbackTest, DirectoryAtTheFilePathIsLeftAlone) {
  test::TempDir dir;
  fs::create_directory(dir / "save.sqlite");
  testing::internal::CaptureStderr();
  const auto store = KeyValueStore::open(dir / "save.sqlite");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("not a regular file"));
  EXPECT_TRUE(store->openReport().inMemoryFallback);
  EXPECT_TRUE(store->openReport().movedAsideTo.empty());
  EXPECT_TRUE(fs::is_directory(dir / "save.sqlite"));
}

}  // namespace
}  // namespace vt
