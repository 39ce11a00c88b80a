/*
 * Checks integer arithmetic and casts that stop at the limits of their type instead of wrapping,
 * and guardReader(), which runs a reader function and turns an exception into a false result and a
 * message that starts with the file name.
 */
#include "engine/core/saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/reader_error.h"

namespace vt {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Saturating, ArithmeticStopsAtTheLimits) {
  struct Case {
    int a, b, sum, difference, product;
  };
  // The product of kMin and -1 would be 2147483648, one more than kMax, so it stops at kMax.
  const Case cases[] = {
      {2, 3, 5, -1, 6},
      {kMax - 10, 100, kMax, kMax - 110, kMax},
      {kMin + 10, -100, kMin, kMin + 110, kMax},
      {kMax, kMax, kMax, 0, kMax},
      {kMin, 1, kMin + 1, kMin, kMin},
      {kMin, -1, kMin, kMin + 1, kMax},
      {-5, kMax, kMax - 5, kMin, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum);
    EXPECT_EQ(saturatingSub(c.a, c.b), c.difference);
    EXPECT_EQ(saturatingMul(c.a, c.b), c.product);
  }
  // Unsigned subtraction would wrap to 4294967295; here it stops at 0.
  EXPECT_EQ(saturatingSub<std::uint32_t>(1, 2), 0u);
  int counter = kMax;
  EXPECT_EQ(saturatingIncrement(counter), kMax);
  counter = kMin;
  EXPECT_EQ(saturatingDecrement(counter), kMin);
}

TEST(Saturating, CastsClampAndNanIsZero) {
  EXPECT_EQ(saturatingCast<int>(1e300), kMax);
  EXPECT_EQ(saturatingCast<int>(-1e300), kMin);
  EXPECT_EQ(saturatingCast<int>(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(saturatingCast<int>(41.9), 41);
  EXPECT_EQ(saturatingCast<int>(std::int64_t{1} << 40), kMax);
  EXPECT_EQ(saturatingCast<std::uint8_t>(-3), 0);
  // A value outside 1 to 90 gives the last argument, not the nearest bound: 91 becomes 1, not 90.
  EXPECT_EQ(inRangeOr(91, 1, 90, 1), 1);
  EXPECT_EQ(inRangeOr(90, 1, 90, 1), 90);
}

TEST(ReaderError, AnyExceptionBecomesFileAndMessage) {
  std::string error;
  EXPECT_FALSE(guardReader("a.json", error, [&]() -> bool {
    throw ReaderError("a.json", "objects[2].position", "not a finite number");
  }));
  EXPECT_EQ(error, "a.json: objects[2].position: not a finite number");
  EXPECT_FALSE(guardReader("b.json", error,
                           [&]() -> bool { return nlohmann::json::parse("[1e400]").empty(); }));
  EXPECT_EQ(error.rfind("b.json: ", 0), 0u) << error;
  // The JSON library starts its messages with this tag, which must not reach the reader's message.
  EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
  EXPECT_TRUE(guardReader("c.json", error, [] { return true; }));
}

}  // namespace
}  // namespace vt
