#pragma once
// One rope level as read from its file (assets/levels/rope/NNN.json, docs/level-format.md):
// where the bow stands, who hangs where, what hangs in the way and what blocks the shots.
// level_builder.h expands it into scene objects. World units: the view spans x -10 … 10 and
// y -5.6 … 5.6; the ground's top is at y -4.5 and ropes hang from the beam line at y 4.2
// unless a level says otherwise.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/json_text.h"

namespace vt::rope::levels {

inline constexpr const char* kGame = "rope";
inline constexpr float kGroundTop = -4.5f;
// The view: x -kViewHalfWidth … kViewHalfWidth, y up to kViewTop.
inline constexpr float kViewHalfWidth = 10;
inline constexpr float kViewTop = 5.6f;

enum class Body { Girl, Man, Dog };

// A victim's body: width and height of its collider.
struct BodyShape {
  float w, h;
};
inline BodyShape shapeOf(Body body) {
  return body == Body::Dog ? BodyShape{1.3f, 1.1f} : BodyShape{0.9f, 1.9f};
}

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
  nlohmann::json objects;  // the level's own further objects (scene-format objects), or null
};

// Reads a level document; `label` names its file in messages. Throws levels::FileError
// ("FILE: PATH: field: message") for a bad value, an unknown key or a layout problem.
LevelLayout readLevel(JsonView doc, const std::string& label);
// Reads and checks assets/levels/rope/NNN.json.
LevelLayout loadLevel(const std::filesystem::path& assetDir, int number);
// The numbers of the rope level files present, ascending.
std::vector<int> levelNumbers(const std::filesystem::path& assetDir);

// Layout faults: a bird whose patrol runs into a body or block, bodies or blocks that
// overlap, anything outside the view. Empty when the level is sound.
std::vector<std::string> layoutProblems(const LevelLayout& level);

}  // namespace vt::rope::levels
