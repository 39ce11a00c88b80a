#pragma once
// The per-level tables of the level objects: which levels give helper bows' arrows the small
// size, which helpers turn and how, where the spawners place their helpers, and the limits at
// which a wheel turns back. Plain data and lookups, so each table reads as it is written.

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace vt::rope::level_objects {

// Local scales of a helper's arrow.
inline constexpr Vec3 kSmallArrow{0.1468599f, 0.1251457f, 0.221865f};
inline constexpr Vec3 kLargeArrow{0.1841342f, 0.1569088f, 0.2781762f};

// The size of the arrow a single helper bow fires at `level`.
Vec3 singleHelperArrowScale(int level);
// The size of the two arrows a double helper bow fires at `level`.
Vec3 doubleHelperArrowScale(int level);

// Levels where single helper bows turn whatever the scene says.
bool helperTurnsAt(int level);
// Levels where a turning single helper swings back and forth instead of spinning on.
bool helperSwingsAt(int level);
// Seconds between the reversals of a swing, given the scene's value.
float helperSwingPeriod(int level, float sceneValue);
// The swing's turning speed, degrees per second, whatever the helper's spin speed.
inline constexpr float kSwingSpeed = 25;

// Where a spawner puts a helper: scene position, extra turn about z, the level object that
// becomes its parent, and whether the helper is switched on.
struct HelperPlacement {
  Vec3 position;
  float turn = 0;
  std::string parent;
  bool activate = false;
};

// The single-helper spawner's rows: the first helper, and the second at the levels that have one.
HelperPlacement firstHelperPlacement(int level);
std::optional<HelperPlacement> secondHelperPlacement(int level);
// The double-helper spawner's row; none where the helper stays where it was made.
std::optional<HelperPlacement> doubleHelperPlacement(int level);

// The x limits of a driving wheel: above `upper` it turns back (reverse on), below `lower`
// it turns forward again.
struct WheelLimits {
  float upper = 0;
  float lower = 0;
};
WheelLimits wheelLimits(int level, const std::string& wheelName);

// "Lvl" and the level number: the name of a level's object.
std::string levelObjectName(int level);

}  // namespace vt::rope::level_objects
