/*
 * Checks that store() hands out a usable in-memory store before any is set, and that setStore()
 * installs another and returns the previous one with its keys.
 */
#include "engine/store/store_access.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(StoreAccessTest, AStoreExistsBeforeAnyIsSetAndSetStoreSwapsIt) {
  store().setInt("early", 1);
  EXPECT_EQ(store().getInt("early"), 1);
  EXPECT_TRUE(store().file().empty());

  auto mine = KeyValueStore::inMemory();
  // setStore takes ownership, so the address is kept for the later comparisons.
  KeyValueStore* const raw = mine.get();
  std::unique_ptr<KeyValueStore> previous = setStore(std::move(mine));
  EXPECT_EQ(&store(), raw);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(previous->getInt("early"), 1);
  EXPECT_FALSE(store().hasKey("early"));

  EXPECT_EQ(setStore(nullptr).get(), raw);
  EXPECT_NE(&store(), raw);
  EXPECT_FALSE(store().hasKey("early")) << "null installs a fresh in-memory store";
}

}  // namespace
}  // namespace vt
