// Read/write semantics, which must be the same for a file-backed and an in-memory store.
#include "engine/store/key_value_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "tests/engine/store/store_test_support.h"

namespace vt {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

enum class Backend { InMemory, File };

// Every TEST_P below runs once per backend, so an expectation that holds for only one of them
// fails.
class KeyValueStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    store_ = GetParam() == Backend::InMemory ? KeyValueStore::inMemory()
                                             : KeyValueStore::open(dir_ / "save.sqlite");
    // A fatal failure in SetUp keeps the test body from running on a store that reported a
    // problem.
    ASSERT_TRUE(store_->openReport().ok()) << store_->openReport().problem;
  }

  // Declared before the store so that it is destroyed after it: the store closes its file while
  // the directory object still exists.
  test::TempDir dir_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreTest, AbsentKeysReadAsTheCallersDefault) {
  EXPECT_EQ(store_->getInt("missing"), 0);
  EXPECT_EQ(store_->getInt("missing", -7), -7);
  EXPECT_EQ(store_->getString("missing"), "");
  EXPECT_EQ(store_->getString("missing", "fallback"), "fallback");
  // Without further arguments the default is 100 zeros. The second argument is the fill value and
  // the third the length, where zero or a negative number gives an empty array.
  EXPECT_EQ(store_->getIntArray("missing"), std::vector<int>(100, 0));
  EXPECT_EQ(store_->getIntArray("missing", 3, 5), std::vector<int>(5, 3));
  EXPECT_EQ(store_->getIntArray("missing", 3, 0), std::vector<int>());
  EXPECT_EQ(store_->getIntArray("missing", 3, -1), std::vector<int>());
  EXPECT_FALSE(store_->hasKey("missing"));
}

TEST_P(KeyValueStoreTest, KeysAreCaseSensitive) {
  store_->setInt("sound", 1);
  store_->setInt("SOUND", 2);
  // Committing first means the lookup is checked against committed data as well as the writes
  // above.
  store_->commit();
  EXPECT_EQ(store_->getInt("sound"), 1);
  EXPECT_EQ(store_->getInt("SOUND"), 2);
  EXPECT_FALSE(store_->hasKey("Sound"));
}

TEST_P(KeyValueStoreTest, ValuesRoundTripBeforeAndAfterCommit) {
  const std::vector<int> scores = {3, 0, -1, INT_MAX, INT_MIN};
  // The explicit length keeps the zero byte and the "b"; built from the pointer alone, the string
  // would end after "a".
  const std::string withNul("a\0b", 3);
  // The first pass reads values that are still pending, the second writes them again and reads
  // them once committed. Both must give the same results.
  for (bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "after commit" : "pending");
    store_->setInt("level", -42);
    store_->setString("name", "Zoë");
    store_->setString("empty", "");
    store_->setString("binary", withNul);
    store_->setIntArray("scores", scores);
    store_->setIntArray("none", std::vector<int>{});
    if (committed) {
      ASSERT_TRUE(store_->commit());
    }
    EXPECT_EQ(store_->getInt("level"), -42);
    EXPECT_EQ(store_->getString("name"), "Zoë");
    // An empty string is a stored value, so the caller's default must not replace it.
    EXPECT_EQ(store_->getString("empty", "x"), "");
    EXPECT_EQ(store_->getString("binary"), withNul);
    EXPECT_EQ(store_->getIntArray("scores"), scores);
    // A stored array is returned as stored, even shorter than the default length.
    EXPECT_EQ(store_->getIntArray("none", 9, 100), std::vector<int>());
    EXPECT_TRUE(store_->hasKey("empty"));
  }
}

// Values are not converted between kinds: the string "5" does not read as the number 5, nor does a
// one-element array.
TEST_P(KeyValueStoreTest, ReadingAnotherKindYieldsTheDefault) {
  store_->setInt("int", 5);
  store_->setString("string", "5");
  store_->setIntArray("array", std::vector<int>{5});
  store_->commit();
  EXPECT_EQ(store_->getInt("string", -1), -1);
  EXPECT_EQ(store_->getInt("array", -1), -1);
  EXPECT_EQ(store_->getString("int", "d"), "d");
  EXPECT_EQ(store_->getString("array", "d"), "d");
  EXPECT_EQ(store_->getIntArray("int", 1, 2), std::vector<int>(2, 1));
  EXPECT_EQ(store_->getIntArray("string", 1, 2), std::vector<int>(2, 1));
}

TEST_P(KeyValueStoreTest, OverwritingWithAnotherKindReplacesTheValue) {
  store_->setInt("key", 5);
  store_->commit();
  store_->setString("key", "five");
  store_->commit();
  // A key holds one value of one kind, so the earlier 5 must not show through once the string is
  // written.
  EXPECT_EQ(store_->getInt("key", -1), -1);
  EXPECT_EQ(store_->getString("key"), "five");
}

// Pending means different from what is committed, in value or in kind. A write that brings a key
// back to its committed state therefore removes the pending change.
TEST_P(KeyValueStoreTest, WritingTheCommittedValueLeavesNothingPending) {
  store_->setInt("int", 1);
  store_->setString("string", "s");
  store_->setIntArray("array", std::vector<int>{1, 2});
  ASSERT_TRUE(store_->hasPendingChanges());
  ASSERT_TRUE(store_->commit());
  EXPECT_FALSE(store_->hasPendingChanges());

  store_->setInt("int", 1);
  store_->setString("string", "s");
  store_->setIntArray("array", std::vector<int>{1, 2});
  EXPECT_FALSE(store_->hasPendingChanges());

  // Changing a value and changing it back before the commit also cancels out.
  store_->setInt("int", 2);
  // The committed value is 1, so 2 is a change, and writing 1 again takes it back.
  EXPECT_TRUE(store_->hasPendingChanges());
  store_->setInt("int", 1);
  EXPECT_FALSE(store_->hasPendingChanges());

  // Same number, different kind: a real change.
  store_->setString("int", "1");
  EXPECT_TRUE(store_->hasPendingChanges());
}

TEST_P(KeyValueStoreTest, DeleteKeyRemovesOnlyThatKey) {
  store_->setInt("a", 1);
  store_->setInt("b", 2);
  store_->commit();
  store_->deleteKey("a");
  // Deleting a committed key is itself a change that waits for the commit, though reads treat the
  // key as gone at once.
  EXPECT_TRUE(store_->hasPendingChanges());
  EXPECT_FALSE(store_->hasKey("a"));
  EXPECT_EQ(store_->getInt("a", -1), -1);
  ASSERT_TRUE(store_->commit());
  EXPECT_FALSE(store_->hasKey("a"));
  EXPECT_EQ(store_->getInt("b"), 2);

  // There is nothing to delete in the committed data, so no change is recorded.
  store_->deleteKey("never-there");
  EXPECT_FALSE(store_->hasPendingChanges());
  // A pending write that is deleted again leaves nothing to commit.
  store_->setInt("fresh", 1);
  store_->deleteKey("fresh");
  EXPECT_FALSE(store_->hasPendingChanges());
}

// deleteAll hides everything written so far, committed or not, while writes made after it count
// against an empty store.
TEST_P(KeyValueStoreTest, DeleteAllClearsCommittedAndPendingButKeepsLaterWrites) {
  store_->setInt("a", 1);
  store_->setInt("b", 2);
  store_->commit();
  store_->setInt("c", 3);
  store_->deleteAll();
  EXPECT_TRUE(store_->hasPendingChanges());
  // "a" and "b" were committed and "c" was only pending; none of them may be listed now.
  EXPECT_TRUE(store_->entries().empty());

  // After deleteAll, writing the old value is a change again.
  store_->setInt("a", 1);
  // The 1 equals the value committed before deleteAll. A comparison with that old value would drop
  // the write, and "a" would be lost in the commit.
  ASSERT_TRUE(store_->commit());
  EXPECT_THAT(store_->entries(), ElementsAre(Pair("a", StoreValue::ofInt(1))));

  store_->deleteAll();
  // Repeating the call before a commit must do no harm: the commit still succeeds and leaves the
  // store empty.
  store_->deleteAll();
  ASSERT_TRUE(store_->commit());
  EXPECT_TRUE(store_->entries().empty());
  store_->deleteAll();
  EXPECT_FALSE(store_->hasPendingChanges()) << "deleteAll on an empty store changes nothing";
}

// Committed are a = "old", b = 1 and gone = 1. The pending changes replace "a", remove "gone" and
// add "c", so a, b and c are listed.
TEST_P(KeyValueStoreTest, EntriesOverlayPendingChangesOnCommittedOnesSortedByKey) {
  store_->setInt("b", 1);
  store_->setInt("gone", 1);
  store_->setString("a", "old");
  store_->commit();
  store_->setString("a", "new");
  store_->deleteKey("gone");
  store_->setIntArray("c", std::vector<int>{4});
  EXPECT_THAT(store_->entries(),
              ElementsAre(Pair("a", StoreValue::ofString("new")), Pair("b", StoreValue::ofInt(1)),
                          Pair("c", StoreValue::ofIntArray({4}))));
}

// True means that nothing went wrong, not that something was written.
TEST_P(KeyValueStoreTest, CommitWithNothingPendingSucceeds) {
  EXPECT_TRUE(store_->commit());
  EXPECT_TRUE(store_->flush());
}

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreTest,
                         ::testing::Values(Backend::InMemory, Backend::File), [](const auto& paramInfo) {
                           // The returned text becomes the end of the test's name, as in
                           // Backends/KeyValueStoreTest.KeysAreCaseSensitive/File. It must be
                           // unique within the suite and hold only letters, digits or underscores.
                           return paramInfo.param == Backend::InMemory ? "InMemory" : "File";
                         });

TEST(KeyValueStoreFileTest, InMemoryStoreHasNoFileAndAnEmptyReport) {
  const auto store = KeyValueStore::inMemory();
  EXPECT_TRUE(store->file().empty());
  EXPECT_TRUE(store->openReport().ok());
  // Memory was asked for here, so it does not count as a fallback.
  EXPECT_FALSE(store->openReport().inMemoryFallback);
}

}  // namespace
}  // namespace vt
