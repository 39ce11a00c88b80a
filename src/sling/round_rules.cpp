/*
 * Maps a level number, or a scene name holding one, to its tuning, world, music and rating through
 * fixed ranges. The functions keep no state of their own; retryTier reads Global, and saveStars
 * reads and writes the stored stars. Levels outside a function's ranges get its fallback value
 * instead of an error.
 */
#include "src/sling/round_rules.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "src/core/global.h"
#include "src/core/store_keys.h"

namespace vt::sling::rules {

bool isOneOf(int level, std::span<const int> levels) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

int starRating(int ballsLeft, bool alwaysThree) {
  if (ballsLeft >= 2 || alwaysThree) return 3;
  return ballsLeft == 1 ? 2 : 1;
}

// Returns the rating of this round, not the stored best: with 3 stored and one ball left, the
// store keeps 3 and the caller gets 2.
int saveStars(int level, int ballsLeft, std::span<const int> alwaysThreeLevels) {
  int rating = starRating(ballsLeft, isOneOf(level, alwaysThreeLevels));
  IntKey key = store_keys::slingLevelStars(level);
  if (rating > key.read()) key.write(rating);
  return rating;
}

// Each block is shifted by its own offset: 13 becomes 1, 113 becomes 13, 150 becomes 50 and 224
// becomes 24. Other levels show their own number.
int shownLevelNumber(int level) {
  if (level >= 13 && level <= 24) return level - 12;
  if (level >= 25 && level <= 36) return level - 24;
  if (level >= 113 && level <= 150) return level - 100;
  if (level >= 213 && level <= 224) return level - 200;
  return level;
}

// Levels outside the three listed tiers, such as 13 to 36 and 213 to 224, take retryCount4.
int retryTier(int level) {
  if ((level >= 1 && level <= 12) || (level >= 113 && level <= 120)) return Global::retryCount1;
  if (level >= 121 && level <= 140) return Global::retryCount2;
  if (level >= 141 && level <= 150) return Global::retryCount3;
  return Global::retryCount4;
}

bool hasLongResultWait(int level) {
  static constexpr int kLevels[] = {9, 116, 118, 223};
  return isOneOf(level, kLevels);
}

float resultWaitSeconds(int level) {
  return hasLongResultWait(level) ? 5.5f : 3.0f;
}

bool isNoOfferLevel(int level) {
  return level == 135 || level == 213;
}

bool hasSmallClearedTitle(int level) {
  return level == 36 || level == 124 || level == 224;
}

float ballFlightLimit(int level) {
  return (level == 118 || level == 223) ? 9.5f : 7.0f;
}

Music musicForScene(std::string_view name) {
  constexpr std::string_view kPrefix = "LEVEL";
  if (name.substr(0, kPrefix.size()) != kPrefix) return Music::None;
  std::string_view digits = name.substr(kPrefix.size());
  // A leading zero is refused, so "LEVEL07" gets no music while "LEVEL7" does.
  if (digits.empty() || digits.front() == '0') return Music::None;
  int n = 0;
  auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest must be one number: "LEVEL12b" stops early at the b, and a value too large for
  // int sets err.
  if (err != std::errc{} || end != digits.data() + digits.size()) return Music::None;
  auto in = [n](int lo, int hi) { return n >= lo && n <= hi; };
  // These ranges are narrower than those of worldOf: 117, 122 and 222 belong to a world but get
  // None here, so one table can't replace the other.
  if (in(1, 12) || in(113, 116) || in(118, 121) || in(123, 150)) return Music::Forest;
  if (in(13, 24) || in(213, 221) || n == 223 || n == 224) return Music::Desert;
  if (in(25, 36)) return Music::Snow;
  return Music::None;
}

World worldOf(int level) {
  auto in = [level](int lo, int hi) { return level >= lo && level <= hi; };
  if (in(1, 12) || in(113, 150)) return World::Forest;
  if (in(13, 24) || in(213, 224)) return World::Desert;
  if (in(25, 36)) return World::Snow;
  return World::None;
}

std::string_view worldCode(World world) {
  switch (world) {
    case World::Forest:
      return "N";
    case World::Desert:
      return "D";
    case World::Snow:
      return "S";
    case World::None:
      break;
  }
  return {};
}

}  // namespace vt::sling::rules
