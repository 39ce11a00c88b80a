// What reaches the file, and when.
#include <gtest/gtest.h>

#include "engine/store/key_value_store.h"
#include "tests/engine/store/store_test_support.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Tests open the same file several times through open(), often closing one store at the end of a
// block, to see what a later store finds there.
class StorePersistenceTest : public ::testing::Test {
 protected:
  fs::path file() const { return dir_ / "save.sqlite"; }
  // SQLite keeps its write-ahead log beside the database under the same name with "-wal" added.
  fs::path wal() const { return dir_ / "save.sqlite-wal"; }
  std::unique_ptr<KeyValueStore> open() const {
    auto store = KeyValueStore::open(file());
    EXPECT_TRUE(store->openReport().ok()) << store->openReport().problem;
    return store;
  }
  std::uintmax_t walSize() const {
    std::error_code ec;
    // The overload with an error code does not throw, so a missing log simply counts as size 0.
    const std::uintmax_t size = fs::file_size(wal(), ec);
    return ec ? 0 : size;
  }

  test::TempDir dir_;
};

TEST_F(StorePersistenceTest, OpenCreatesParentDirectoriesAndTheFile) {
  // Neither "a" nor "b" exists yet, so opening has to create both.
  const fs::path nested = dir_ / "a" / "b" / "save.sqlite";
  const auto store = KeyValueStore::open(nested);
  EXPECT_TRUE(store->openReport().ok()) << store->openReport().problem;
  EXPECT_TRUE(store->openReport().createdNewFile);
  EXPECT_EQ(store->file(), nested);
  EXPECT_TRUE(fs::is_regular_file(nested));
}

TEST_F(StorePersistenceTest, OnlyCommittedValuesSurviveReopening) {
  {
    const auto store = open();
    store->setInt("committed", 1);
    store->setString("name", "Ada");
    store->setIntArray("stars", std::vector<int>{3, 2, 1});
    ASSERT_TRUE(store->commit());
    store->setInt("uncommitted", 2);
    // This makes two pending changes, a new key and an overwritten one, which gives the "2
    // uncommitted" expected below.
    store->setInt("committed", 99);
    // Capture starts just before the block ends, because the message is written when the store is
    // destroyed.
    testing::internal::CaptureStderr();
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("2 uncommitted"), std::string::npos)
      << "dropping changes on close is logged";
  const auto store = open();
  EXPECT_FALSE(store->openReport().createdNewFile);
  EXPECT_EQ(store->getInt("committed"), 1);
  EXPECT_EQ(store->getString("name"), "Ada");
  EXPECT_EQ(store->getIntArray("stars"), (std::vector<int>{3, 2, 1}));
  EXPECT_FALSE(store->hasKey("uncommitted"));
}

TEST_F(StorePersistenceTest, DeletesPersistLikeWrites) {
  {
    const auto store = open();
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->setInt("c", 3);
    ASSERT_TRUE(store->commit());
    store->deleteKey("a");
    ASSERT_TRUE(store->commit());
  }
  {
    const auto store = open();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("b"), 2);
    // The order matters: the write comes after deleteAll and survives in the same commit, while
    // "b" and "c" go. That leaves one entry.
    store->deleteAll();
    store->setInt("after", 4);
    ASSERT_TRUE(store->commit());
  }
  const auto store = open();
  EXPECT_EQ(store->entries().size(), 1u);
  EXPECT_EQ(store->getInt("after"), 4);
}

// The size of the write-ahead log serves as the measure, since a transaction that writes pages
// adds to it.
TEST_F(StorePersistenceTest, UnchangedWritesStartNoTransaction) {
  const auto store = open();
  store->setInt("volume", 7);
  ASSERT_TRUE(store->commit());
  const std::uintmax_t before = walSize();
  // A missing log also reads as 0, so without this check the comparison below could hold with no
  // log at all.
  ASSERT_GT(before, 0u);
  for (int frame = 0; frame < 10; ++frame) {
    store->setInt("volume", 7);
    ASSERT_TRUE(store->commit());
  }
  EXPECT_EQ(walSize(), before);
  // A real change must make the log grow, which shows that the measure does react to writes.
  store->setInt("volume", 8);
  ASSERT_TRUE(store->commit());
  EXPECT_GT(walSize(), before);
}

TEST_F(StorePersistenceTest, FlushMovesTheWalIntoTheMainFile) {
  {
    const auto store = open();
    store->setString("checkpointed", "yes");
    // There is no commit before this, so flush has to commit the pending string itself before
    // emptying the log.
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(walSize(), 0u);
    EXPECT_FALSE(store->hasPendingChanges());
  }
  // The main file alone now holds the value.
  fs::remove(wal());
  // The "-shm" file is SQLite's index into the log. With both gone, only the main file can supply
  // the value.
  fs::remove(dir_ / "save.sqlite-shm");
  EXPECT_EQ(open()->getString("checkpointed"), "yes");
}

TEST_F(StorePersistenceTest, FailedCommitKeepsChangesAndLogsOnceUntilItSucceeds) {
  const auto store = open();
  store->setInt("kept", 1);
  ASSERT_TRUE(store->commit());

  // Another connection holding the write lock makes our transaction fail.
  auto blocker = std::make_unique<test::RawDatabase>(file());
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write.
  blocker->exec("BEGIN IMMEDIATE");
  store->setInt("kept", 2);
  store->setString("extra", "x");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store->commit());
  // The second failure has the same cause, so it must add no log line, but it does count towards
  // the 2 in the later success message.
  EXPECT_FALSE(store->commit());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store->hasPendingChanges());
  // Reads go on returning the pending value while it cannot be saved.
  EXPECT_EQ(store->getInt("kept"), 2);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // The next search begins at 1 to skip that same prefix.
  EXPECT_EQ(log.rfind("store: " + file().string(), 0), 0u) << log;
  EXPECT_EQ(log.find("store:", 1), std::string::npos) << "the same error is logged once: " << log;

  blocker->exec("ROLLBACK");
  blocker.reset();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(store->commit());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("succeeded again after 2"),
            std::string::npos);
  EXPECT_FALSE(store->hasPendingChanges());

  const auto reopened = open();
  EXPECT_EQ(reopened->getInt("kept"), 2);
  EXPECT_EQ(reopened->getString("extra"), "x");
}

// Rows the store would never write itself, as a damaged or hand-edited file may hold them.
TEST_F(StorePersistenceTest, UnreadableRowsReadAsAbsentAreLoggedOnceAndCanBeRewritten) {
  {
    const auto store = open();
    store->setInt("good", 5);
    // The raw inserts below need the table to exist, which this store's first write makes sure of.
    ASSERT_TRUE(store->flush());
  }
  {
    test::RawDatabase raw(file());
    // "short-array" has 2 bytes, fewer than the 5-byte header. "bad-count" announces two elements
    // but holds one, 9 bytes where 13 are needed. "huge" is 2^32, too large for an int, and "real"
    // is not a whole number.
    raw.exec(
        "INSERT INTO kv VALUES ('short-array', x'0102'), ('bad-count', x'010200000005000000'),"
        " ('huge', 4294967296), ('real', 1.5), ('deleted-too', x'09')");
  }
  testing::internal::CaptureStderr();
  const auto store = open();
  EXPECT_EQ(store->getIntArray("short-array", 4, 3), std::vector<int>(3, 4));
  EXPECT_EQ(store->getIntArray("bad-count"), std::vector<int>(100, 0));
  EXPECT_EQ(store->getInt("huge", -1), -1);
  EXPECT_EQ(store->getInt("real", -1), -1);
  // The repeated read must give the default again without a second log line.
  EXPECT_EQ(store->getIntArray("short-array", 4, 3), std::vector<int>(3, 4));
  const std::string log = testing::internal::GetCapturedStderr();
  for (const char* key : {"short-array", "bad-count", "huge", "real"}) {
    const std::string quoted = std::string("\"") + key + "\"";
    const std::size_t first = log.find(quoted);
    EXPECT_NE(first, std::string::npos) << key << " is logged: " << log;
    EXPECT_EQ(log.find(quoted, first + 1), std::string::npos) << key << " is logged once";
  }
  EXPECT_FALSE(store->hasKey("short-array"));
  // Of the six rows in the table only "good" can be read, so the listing has one entry.
  EXPECT_EQ(store->entries().size(), 1u) << "only the readable key is listed";
  EXPECT_EQ(store->getInt("good"), 5);

  // Writing a valid array replaces the damaged row, so the key reads normally after reopening.
  store->setIntArray("short-array", std::vector<int>{1, 2});
  store->deleteKey("deleted-too");
  EXPECT_TRUE(store->hasPendingChanges()) << "deleting an unreadable row is a real change";
  ASSERT_TRUE(store->commit());

  testing::internal::CaptureStderr();
  const auto reopened = open();
  const std::string secondLog = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reopened->getIntArray("short-array"), (std::vector<int>{1, 2}));
  EXPECT_EQ(secondLog.find("short-array"), std::string::npos);
  EXPECT_EQ(secondLog.find("deleted-too"), std::string::npos);
}

}  // namespace
}  // namespace vt
