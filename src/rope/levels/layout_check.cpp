/*
 * Checks a level's layout geometrically and returns one sentence per problem, or an empty list.
 * Victims, bottles, blocks and the bow become labelled boxes, which are tested against the view
 * and each other; bird paths are then tested against those boxes.
 */
#include <algorithm>

#include "src/rope/levels/level_layout.h"

namespace vt::rope::levels {

namespace {
// The comparisons are strict, so with margin 0 boxes that merely touch do not overlap. A margin
// demands a gap: with 0.05, a box ending at x = 1 and one starting at 1.03 overlap, since 0.98 <
// 1.
struct Box {
  std::string what;
  float minX, minY, maxX, maxY;
  bool overlaps(const Box& o, float margin = 0) const {
    return minX - margin < o.maxX && o.minX - margin < maxX && minY - margin < o.maxY &&
           o.minY - margin < maxY;
  }
};

// Boxes cover bodies at rest; ropes are left out, so crossing a rope is no problem.
std::vector<Box> solidBoxes(const LevelLayout& level) {
  std::vector<Box> out;
  for (size_t i = 0; i < level.victims.size(); ++i) {
    const HangingVictim& v = level.victims[i];
    auto [w, h] = shapeOf(v.body);
    float top = v.top - v.ropeLength;
    out.push_back({"victim " + std::to_string(i + 1), v.x - w / 2, top - h, v.x + w / 2, top});
  }
  for (size_t i = 0; i < level.bottles.size(); ++i) {
    const HangingBottle& b = level.bottles[i];
    // The rope is tied below the bottle's upper end, hence the 0.2 above this point.
    float top = b.top - b.ropeLength;
    out.push_back(
        {"bottle " + std::to_string(i + 1), b.x - 0.2f, top - 0.9f, b.x + 0.2f, top + 0.2f});
  }
  for (size_t i = 0; i < level.blocks.size(); ++i) {
    const Block& b = level.blocks[i];
    out.push_back({"block " + std::to_string(i + 1), b.x - b.w / 2, b.y - b.h / 2, b.x + b.w / 2,
                   b.y + b.h / 2});
  }
  out.push_back(
      {"bow", level.bowX - 0.9f, level.bowY - 0.9f, level.bowX + 0.9f, level.bowY + 0.9f});
  return out;
}
}  // namespace

std::vector<std::string> layoutProblems(const LevelLayout& level) {
  std::vector<std::string> problems;
  std::vector<Box> solids = solidBoxes(level);
  for (size_t i = 0; i < solids.size(); ++i) {
    const Box& a = solids[i];
    // The small tolerance lets a block stand exactly on the ground despite float rounding.
    if (a.minX < -kViewHalfWidth || a.maxX > kViewHalfWidth || a.maxY > kViewTop ||
        a.minY < kGroundTop - 1e-3f)
      problems.push_back(a.what + " leaves the view");
    // Starting at i + 1 reports each pair once.
    for (size_t j = i + 1; j < solids.size(); ++j)
      if (a.overlaps(solids[j], 0.05f)) problems.push_back(a.what + " overlaps " + solids[j].what);
  }
  for (size_t i = 0; i < level.birds.size(); ++i) {
    const PatrolBird& b = level.birds[i];
    constexpr float kReach = 0.35f;  // the bird's radius and a little room
    // The box spans the whole patrol, whichever end is further left.
    Box path{"bird " + std::to_string(i + 1), std::min(b.fromX, b.toX) - kReach, b.y - kReach,
             std::max(b.fromX, b.toX) + kReach, b.y + kReach};
    for (const Box& s : solids)
      if (path.overlaps(s)) problems.push_back(path.what + " flies into " + s.what);
  }
  return problems;
}

}  // namespace vt::rope::levels
