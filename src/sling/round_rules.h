#pragma once
// The slingshot round's per-level tables and the star rule, as plain functions.

#include <span>
#include <string_view>

namespace vt::sling::rules {

// 3 stars with two or more balls left (or an always-3 level), 2 with one, 1 otherwise.
int starRating(int ballsLeft, bool alwaysThree);
// Saves the rating into "level"+level when it beats the stored one; returns the rating.
int saveStars(int level, int ballsLeft, std::span<const int> alwaysThreeLevels);
bool isOneOf(int level, std::span<const int> levels);

// The number the player sees for a level (13..24 -> N-12, 25..36 -> N-24, ...).
int shownLevelNumber(int level);
// The tuning value `Global.retryCount` starts from on this level.
int retryTier(int level);
// 9, 116, 118, 223: the result check waits 5.5 s and no early failure check is made.
bool hasLongResultWait(int level);
float resultWaitSeconds(int level);
// 135, 213: never offer the extra ball and always save 3 stars on the landing paths.
bool isNoOfferLevel(int level);
// 36, 124, 224: the cleared title gets font size 25 and line spacing 1.
bool hasSmallClearedTitle(int level);
// Seconds after which an unstopped ball removes itself: 7, or 9.5 on 118 and 223.
float ballFlightLimit(int level);

enum class Music { None, Forest, Desert, Snow };
// Which world's music a scene plays, by its name.
Music musicForScene(std::string_view sceneName);

enum class World { None, Forest, Desert, Snow };
// The world a level belongs to: Forest 1-12 and 113-150, Desert 13-24 and 213-224, Snow 25-36.
World worldOf(int level);
// Its code as `Global.world` keeps it ("N", "D", "S"); empty for no world.
std::string_view worldCode(World world);
inline constexpr int kAlwaysThreeSaved[] = {213, 135};
inline constexpr int kAlwaysThreeShownAtThrowEnd[] = {213, 121};
inline constexpr int kAlwaysThreeShownAtLanding[] = {213, 135};

}  // namespace vt::sling::rules
