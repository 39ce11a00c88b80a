#pragma once
// One slingshot level as read from its file (assets/levels/sling/NNN.json,
// docs/level-format.md): what stands where, how many bottles must fall, how many balls the
// player has and how hard the slingshot throws. The scene generator (level_scene.h) expands
// it into a whole level scene.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_text.h"

namespace vt::sling::levels {

inline constexpr const char* kGame = "sling";

// Ground level of every slingshot scene; stands and blocks are placed on it.
inline constexpr float kGroundTop = -5.5f;
// Balls a level may give: the heap they wait in behind the slingshot holds this many.
inline constexpr int kMostBalls = 6;

enum class PieceKind {
  Table,      // static stand, 3 × 1.32 up to its top surface; x is its centre
  Pedestal,   // static stand, 1.6 × 1.92
  Bottle,     // a target bottle standing with its base at (x, y)
  Plank,      // a wooden block lying flat, centred at (x, y)
  Post,       // a wooden block standing upright, centred at (x, y)
  Stone,      // a stone block lying flat
  StonePost,  // a stone block standing upright
  Ice,        // an ice block lying flat
};

struct Piece {
  PieceKind kind;
  float x = 0;
  float y = kGroundTop;  // stands and bottles: the surface they stand on
  int colour = 0;        // bottles: green, brown, blue, clear
};

struct WaterPit {
  float from = 0, to = 0;  // x range where the ground gives way to water
};

struct LevelLayout {
  int level = 0;
  int target = 0;
  int balls = 3;
  float throwSpeed = 7;
  float maxCameraX = 12;
  std::optional<WaterPit> water;
  std::vector<Piece> pieces;
  nlohmann::json canvas;   // objects added under the level canvas, or null
  nlohmann::json objects;  // the level's own further objects, or null
  int bottles() const;
};

// Heights of the stands' top surfaces above their base.
inline constexpr float kTableTop = 1.32f;
inline constexpr float kPedestalTop = 1.92f;
// Block sizes (lying flat); upright blocks swap them.
inline constexpr float kBlockLength = 2.0f;
inline constexpr float kBlockThickness = 0.5f;
inline constexpr float kBottleHeight = 1.2f;

// The rectangle a piece fills: stands from their base up, bottles from the surface up, blocks
// around their centre.
struct PieceBox {
  float minX, minY, maxX, maxY;
};
PieceBox pieceBox(const Piece& piece);

// Reads a level document; `label` names its file in messages. Throws levels::FileError
// ("FILE: PATH: field: message") for a bad value, an unknown key or a layout problem.
LevelLayout readLevel(JsonView doc, const std::string& label);
// Reads and checks assets/levels/sling/NNN.json.
LevelLayout loadLevel(const std::filesystem::path& assetDir, int level);
// The numbers of the slingshot level files present, ascending.
std::vector<int> levelNumbers(const std::filesystem::path& assetDir);

// Layout faults: pieces that overlap, anything off the ground or out of the play area, a
// bottle the camera never reaches or standing in the water, fewer bottles than the target.
std::vector<std::string> layoutProblems(const LevelLayout& level);

}  // namespace vt::sling::levels
