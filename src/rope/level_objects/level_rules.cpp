/*
 * Answers questions about a level number from fixed tables, with a fallback or an empty result for
 * levels that have no entry. The functions keep no state, so callers may ask again each frame or
 * at each respawn.
 */
#include "src/rope/level_objects/level_rules.h"

#include <algorithm>
#include <array>

namespace vt::rope::level_objects {

namespace {
template <size_t N>
bool listed(const std::array<int, N>& levels, int level) {
  // A plain linear search, so the lists need not be sorted.
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

constexpr std::array kSmallSingleArrowLevels{29, 30, 31, 32, 33, 35, 36, 47, 48, 52, 55, 58,
                                             59, 63, 64, 66, 67, 68, 69, 70, 72, 73, 74};
constexpr std::array kTurningLevels{35, 51, 52, 55, 58, 59, 63, 64, 69, 74};
// Level 59 is in the turning list but not here, so its helper spins on in one direction.
constexpr std::array kSwingingLevels{35, 51, 52, 55, 58, 63, 64, 69, 74};
constexpr std::array kActivatedLevels{68, 69, 70, 74};
// A level needs an entry both here and in kSecondRows to get a second helper; with just one of
// them the lookup returns nothing.
constexpr std::array kTwoHelperLevels{51, 58, 63, 64};

struct Row {
  int level;
  Vec3 position;
  float turn;
};

constexpr Row kFirstRows[] = {
    {33, {-4.34f, 0.55f, 0}, 7.812f}, {35, {0, 0.27f, 0}, -45.5f},
    {51, {-2, -0.07f, 0.1601f}, 135}, {52, {2, 2.5f, 0.1601f}, 160},
    {55, {-0.1f, 0.39f, 0}, -45.5f},  {58, {-1.75f, 2.58f, 0}, -45.5f},
    {59, {-0.13f, 0.56f, 0}, 60},     {63, {-0.06f, 1.33f, 0}, -45.5f},
    {64, {-0.06f, 1.33f, 0}, -30},    {68, {2.5f, 2.8f, 0}, 168},
    {69, {-2.15f, 0.64f, 0}, -45},    {70, {5, 2.8f, 0}, 168},
    {74, {-2.15f, 0.64f, 0}, -45},
};
// The 0 is a filler: the parent's name is built from the level asked for. Level 36, which has no
// row, gets this position and turn with parent "Lvl36".
constexpr Row kFirstOtherwise{0, {-0.09f, 0.94f, 0.1601f}, -20.5f};

constexpr Row kSecondRows[] = {
    {51, {2.7f, 0.3f, 0.1601f}, 135},
    {58, {-1.75f, -1.41f, 0}, -45.5f},
    {63, {-0.06f, -1.41f, 0}, 135},
    {64, {-0.06f, -1.41f, 0}, 150},
};

constexpr Row kDoubleRows[] = {
    {68, {2.5f, -2.39f, 0}, 168},
    {69, {-2.04f, 0.38f, 0}, 3.4f},
};

// `level` is passed apart from the row because the fallback row serves many levels.
HelperPlacement placementOf(const Row& row, int level, bool activate) {
  return {row.position, row.turn, levelObjectName(level), activate};
}
}  // namespace

Vec3 singleHelperArrowScale(int level) {
  return listed(kSmallSingleArrowLevels, level) ? kSmallArrow : kLargeArrow;
}

Vec3 doubleHelperArrowScale(int level) {
  return level == 49 || level == 50 ? kSmallArrow : kLargeArrow;
}

bool helperTurnsAt(int level) {
  return listed(kTurningLevels, level);
}

bool helperSwingsAt(int level) {
  return listed(kSwingingLevels, level);
}

float helperSwingPeriod(int level, float sceneValue) {
  // At the swing's 25°/s, 2 s make legs of about 50° and 2.3 s legs of about 57.5°.
  if (level == 52) return 2;
  if (level == 64) return 2.3f;
  return sceneValue;
}

HelperPlacement firstHelperPlacement(int level) {
  // Looked up before the rows so that the fallback gets it too. Level 74 gives true, level 33
  // false, which leaves the helper's active state untouched.
  bool activate = listed(kActivatedLevels, level);
  for (const Row& row : kFirstRows)
    if (row.level == level) return placementOf(row, level, activate);
  return placementOf(kFirstOtherwise, level, activate);
}

std::optional<HelperPlacement> secondHelperPlacement(int level) {
  if (!listed(kTwoHelperLevels, level)) return std::nullopt;
  for (const Row& row : kSecondRows)
    if (row.level == level) return placementOf(row, level, false);
  return std::nullopt;
}

std::optional<HelperPlacement> doubleHelperPlacement(int level) {
  for (const Row& row : kDoubleRows)
    if (row.level == level) return placementOf(row, level, true);
  return std::nullopt;
}

WheelLimits wheelLimits(int level, const std::string& wheelName) {
  switch (level) {
    case 11:
      return {1.2f, -2.8f};
    case 28:
      return {4.1f, 0};
    case 37:
      // The name matters at this level alone: these two wheels run between -6.8 and -2.67, the
      // others between 2.24 and 6.6.
      if (wheelName == "L37wheel1" || wheelName == "L37wheel2") return {-2.67f, -6.8f};
      return {6.6f, 2.24f};
    default:
      return {3.4f, -0.8f};
  }
}

std::string levelObjectName(int level) {
  return "Lvl" + std::to_string(level);
}

}  // namespace vt::rope::level_objects
