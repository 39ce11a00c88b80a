// Game random streams restart from the run seed, wherever and whenever they were made.

#include "engine/core/random_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

std::vector<unsigned> draw(RandomStream& s, int n) {
  std::vector<unsigned> out;
  for (int i = 0; i < n; ++i) out.push_back(unsigned(s.engine()()));
  return out;
}

TEST(RandomStream, SeedAllRestartsEveryStream) {
  RandomStream::seedAll(42);
  RandomStream a{7}, b{8};
  std::vector<unsigned> firstA = draw(a, 5), firstB = draw(b, 5);
  EXPECT_NE(firstA, firstB) << "salts give streams of their own";
  RandomStream::seedAll(42);
  EXPECT_EQ(draw(a, 5), firstA);
  EXPECT_EQ(draw(b, 5), firstB);
  RandomStream late{7};  // made after the seed: starts where `a` started
  EXPECT_EQ(draw(late, 5), firstA);
  RandomStream::seedAll(43);
  EXPECT_NE(draw(a, 5), firstA);
  RandomStream::seedAll(0);
}

TEST(RandomStream, SeedZeroStartsFromTheSalt) {
  RandomStream::seedAll(0);
  RandomStream s{17};
  std::minstd_rand plain(17);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.engine()(), plain());
}

}  // namespace
}  // namespace vt
