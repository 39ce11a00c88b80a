#pragma once
// The rope levels as compact tables: where the bow stands, who hangs where, what hangs in
// the way and what blocks the shots. level_builder.h expands one row into scene objects.
// World units: the view spans x -10 … 10 and y -5.6 … 5.6; the ground's top is at y -4.5
// and ropes hang from the beam line at y 4.2 unless a row says otherwise.

#include <optional>
#include <string>
#include <vector>

namespace vt::rope::levels {

enum class Body { Girl, Man, Dog };

struct HangingVictim {
  Body body = Body::Girl;
  float x = 0;
  float ropeLength = 2;  // from the hang point to the head
  float top = 4.2f;      // hang point height
  float timeToDie = 30;
};

struct HangingBottle {
  float x = 0;
  float ropeLength = 1.5f;
  float top = 4.2f;
};

struct PatrolBird {
  float fromX = 0, toX = 0, y = 0;
  float speed = 2;
};

enum class BlockKind { StoneWall, Crate, Platform };

// A static obstacle; `w`, `h` its size, (x, y) its centre.
struct Block {
  BlockKind kind = BlockKind::StoneWall;
  float x = 0, y = 0, w = 1, h = 1;
};

struct LevelLayout {
  int number = 1;
  int arrows = 5;
  float bowX = -7.5f, bowY = -2.5f;
  std::vector<HangingVictim> victims;
  std::vector<HangingBottle> bottles;
  std::vector<PatrolBird> birds;
  std::vector<Block> blocks;
};

// Every built level, in order of number.
const std::vector<LevelLayout>& levelTable();
// The row of level `number`, or null when that level is not built.
const LevelLayout* findLevel(int number);

}  // namespace vt::rope::levels

namespace vt::rope::levels {

// Layout faults of a row: a bird whose patrol runs into a body or block, bodies or blocks
// that overlap, anything outside the view. Empty when the row is sound.
std::vector<std::string> layoutProblems(const LevelLayout& level);

}  // namespace vt::rope::levels
