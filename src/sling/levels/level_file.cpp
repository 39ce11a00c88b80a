/*
 * Turns a slingshot level's JSON document into a checked LevelLayout. Each field is tested as it
 * is read, then the finished layout is tested as a whole, because overlaps, water, camera reach
 * and bottle count depend on several fields together. Those geometry tests compare the rectangles
 * from pieceBox, so a changed piece size shifts what counts as a fault. Only the first layout
 * problem reaches the caller of readLevel; layoutProblems itself returns the full list.
 */
#include <algorithm>

#include "src/levels/level_files.h"
#include "src/levels/record_reader.h"
#include "src/sling/levels/level_layout.h"

namespace vt::sling::levels {

using vt::levels::RecordReader;

int LevelLayout::bottles() const {
  return int(std::count_if(pieces.begin(), pieces.end(),
                           [](const Piece& p) { return p.kind == PieceKind::Bottle; }));
}

namespace {
// Must stay in the order of PieceKind: readLevel casts the chosen index to the enum, and
// layoutProblems indexes this list by kind for its messages.
const std::vector<std::string> kKinds = {"table", "pedestal", "bottle",    "plank",
                                         "post",  "stone",    "stonePost", "ice"};
// A bottle stores its index in this list, which addPieces uses to pick from kBottleSprites, so
// both lists need the same order.
const std::vector<std::string> kColours = {"green", "brown", "blue", "clear"};

// Without the key, out stays null. The list is copied because the layout outlives the document
// that loadLevel holds.
void takeObjects(RecordReader& r, const char* key, nlohmann::json& out) {
  if (JsonView list = r.raw(key)) {
    if (!list.isArray()) r.fail(key, std::string("expected a list, got ") + list.typeName());
    out = list.toJson();
  }
}

struct Box {
  std::string what;
  float minX, minY, maxX, maxY;
};

Box boxOf(const Piece& p, const std::string& what) {
  PieceBox b = pieceBox(p);
  return {what, b.minX, b.minY, b.maxX, b.maxY};
}
}  // namespace

PieceBox pieceBox(const Piece& p) {
  switch (p.kind) {
    case PieceKind::Table:
      return {p.x - 1.5f, p.y, p.x + 1.5f, p.y + kTableTop};
    case PieceKind::Pedestal:
      return {p.x - 0.8f, p.y, p.x + 0.8f, p.y + kPedestalTop};
    case PieceKind::Bottle:
      return {p.x - 0.18f, p.y, p.x + 0.18f, p.y + kBottleHeight};
    // Upright blocks swap length and thickness: a post centred at y -4.5 spans -5.5 to -3.5 and so
    // stands exactly on the ground.
    case PieceKind::Post:
    case PieceKind::StonePost:
      return {p.x - kBlockThickness / 2, p.y - kBlockLength / 2, p.x + kBlockThickness / 2,
              p.y + kBlockLength / 2};
    default:
      return {p.x - kBlockLength / 2, p.y - kBlockThickness / 2, p.x + kBlockLength / 2,
              p.y + kBlockThickness / 2};
  }
}

std::vector<std::string> layoutProblems(const LevelLayout& level) {
  // Pieces resting on each other touch; only a real overlap is a fault.
  constexpr float kSlack = 0.05f;
  // The camera shows about 12.4 units either side of its centre at 16:9.
  constexpr float kViewHalfWidth = 12.4f;
  constexpr float kPlayFrom = 2, kPlayTo = 42;
  std::vector<std::string> problems;
  std::vector<Box> boxes;
  for (size_t i = 0; i < level.pieces.size(); ++i)
    boxes.push_back(boxOf(level.pieces[i], "pieces[" + std::to_string(i) + "] (" +
                                               kKinds[size_t(level.pieces[i].kind)] + ")"));
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& a = boxes[i];
    // The small allowance below the ground level absorbs float rounding for pieces resting right
    // on it.
    if (a.minX < kPlayFrom || a.maxX > kPlayTo || a.minY < kGroundTop - 1e-3f || a.maxY > 20)
      problems.push_back(a.what + " is outside the play area");
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& b = boxes[j];
      // Boxes must overlap by more than the slack on both axes. Bottles 0.36 wide on one surface
      // at x 10 and 10.33 share 0.03 and pass; at 10 and 10.2 they share 0.16 and are reported.
      if (a.minX + kSlack < b.maxX && b.minX + kSlack < a.maxX && a.minY + kSlack < b.maxY &&
          b.minY + kSlack < a.maxY)
        problems.push_back(a.what + " overlaps " + b.what);
    }
    const Piece& p = level.pieces[i];
    // Tests the bottle's centre: with maxCameraX 12 it may stand at up to x 24.4.
    if (p.kind == PieceKind::Bottle && p.x > level.maxCameraX + kViewHalfWidth)
      problems.push_back(a.what + " is beyond the camera's reach");
    // Height plays no part, so a plank spanning the pit is reported too; touching its edge is
    // allowed.
    if (level.water && a.maxX > level.water->from && a.minX < level.water->to)
      problems.push_back(a.what + " stands in the water");
    // The ground counts a bottle the moment it touches it.
    if (p.kind == PieceKind::Bottle && p.y < kGroundTop + 0.05f)
      problems.push_back(a.what + " stands on the ground, where it counts at once");
  }
  if (level.bottles() < level.target)
    problems.push_back("fewer bottles than the target " + std::to_string(level.target));
  return problems;
}

LevelLayout readLevel(JsonView doc, const std::string& label) {
  LevelLayout level;
  RecordReader r(doc, label);
  r.required("level", level.level);
  if (level.level < 1) r.fail("level", "must be 1 or more");
  r.required("target", level.target);
  if (level.target < 1) r.fail("target", "must be 1 or more");
  r.required("balls", level.balls);
  if (level.balls < 1 || level.balls > kMostBalls)
    r.fail("balls", "must be 1 to " + std::to_string(kMostBalls));
  r.required("throwSpeed", level.throwSpeed);
  if (level.throwSpeed <= 0) r.fail("throwSpeed", "must be greater than 0");
  r.required("maxCameraX", level.maxCameraX);
  r.record("water", [&](RecordReader& w) {
    WaterPit pit;
    w.required("from", pit.from);
    w.required("to", pit.to);
    if (pit.to <= pit.from) w.fail("to", "must be greater than from");
    level.water = pit;
  });
  r.records("pieces", [&](RecordReader& p, size_t) {
    Piece piece{PieceKind(p.choice("kind", kKinds))};
    p.required("x", piece.x);
    bool stand = piece.kind == PieceKind::Table || piece.kind == PieceKind::Pedestal;
    // Stands default to the ground. A block's y is its centre, so that default would sink it
    // halfway in.
    if (stand)
      p.optional("y", piece.y);
    else
      p.required("y", piece.y);
    if (piece.kind == PieceKind::Bottle) piece.colour = p.choice("colour", kColours, 0);
    level.pieces.push_back(piece);
  });
  takeObjects(r, "canvas", level.canvas);
  takeObjects(r, "objects", level.objects);
  r.finish();
  std::vector<std::string> problems = layoutProblems(level);
  if (!problems.empty()) r.fail("layout", problems.front());
  return level;
}

LevelLayout loadLevel(const std::filesystem::path& assetDir, int level) {
  JsonText file = vt::levels::readLevelFile(assetDir, kGame, level);
  return readLevel(file.root(), vt::levels::levelFileLabel(kGame, level));
}

std::vector<int> levelNumbers(const std::filesystem::path& assetDir) {
  return vt::levels::levelNumbers(assetDir, kGame);
}

}  // namespace vt::sling::levels
