/*
 * Pins down the byte format in which integer arrays are stored, and checks that unpacking accepts
 * exactly what packing produces. A blob has one version byte, a four-byte count and four bytes per
 * element, so three values take 1 + 4 + 12 = 17 bytes.
 */
#include "engine/store/int_array_codec.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <string>

namespace vt {
namespace {

std::vector<std::byte> bytes(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  // The cast keeps the low eight bits, so values should lie within 0 to 255.
  for (int value : values) out.push_back(static_cast<std::byte>(value));
  return out;
}

TEST(IntArrayCodecTest, LayoutIsVersionCountThenLittleEndianInt32) {
  const std::vector<int> values = {1, -2, 0x01020304};
  EXPECT_EQ(packIntArray(values), bytes({1,                       // version
                                         3, 0, 0, 0,              // count
                                         1, 0, 0, 0,              // 1
                                         0xFE, 0xFF, 0xFF, 0xFF,  // -2
                                         4, 3, 2, 1}));           // 0x01020304
}

TEST(IntArrayCodecTest, RoundTripsArraysOfEveryShape) {
  std::vector<int> large(1000);
  // Fills in -500 to 499, so both signs are covered.
  std::iota(large.begin(), large.end(), -500);
  const std::vector<std::vector<int>> cases = {
      {}, {0}, {INT_MIN, INT_MAX, -1, 0, 1}, std::vector<int>(100, 7), large};
  for (const std::vector<int>& values : cases) {
    const std::optional<std::vector<int>> unpacked = unpackIntArray(packIntArray(values));
    ASSERT_TRUE(unpacked.has_value()) << "size " << values.size();
    EXPECT_EQ(*unpacked, values);
  }
}

// The length must be exactly 5 + 4 * count: 9 bytes for one element, where 8 or 10 are refused.
// With a count of 0xFFFFFFFF that sum wraps round to 1 in 32-bit arithmetic, so a careless size
// check could let it through.
TEST(IntArrayCodecTest, RejectsMalformedBlobs) {
  struct Case {
    const char* what;
    std::vector<std::byte> blob;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"header cut short", bytes({1, 0, 0})},
      {"unknown version", bytes({2, 1, 0, 0, 0, 5, 0, 0, 0})},
      {"element cut short", bytes({1, 1, 0, 0, 0, 5, 0, 0})},
      {"trailing byte", bytes({1, 1, 0, 0, 0, 5, 0, 0, 0, 9})},
      {"count larger than data", bytes({1, 2, 0, 0, 0, 5, 0, 0, 0})},
      {"count near 2^32", bytes({1, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0})},
      {"plain text", bytes({'1', ',', '2'})},
  };
  for (const Case& c : cases) EXPECT_FALSE(unpackIntArray(c.blob).has_value()) << c.what;
}

}  // namespace
}  // namespace vt
