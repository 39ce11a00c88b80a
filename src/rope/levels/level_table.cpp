/*
 * Holds the rope levels as code and checks a level's geometry. Chained Row calls each fill one
 * LevelLayout, buildTable() copies the finished layouts into a vector, and levelTable() keeps that
 * vector for the life of the program, so findLevel() can hand out pointers into it.
 * layoutProblems() works on whichever layout it is given: it turns victims, bottles, blocks and
 * the bow into axis-aligned boxes, tests these against the view and one another, then tests the
 * birds' swept paths against them.
 */
#include "src/rope/levels/level_table.h"

namespace vt::rope::levels {

namespace {

// One row of the table, written as a chain: level(7, 3).girl(2, 3.5).bird(-3, 2, 0.5).
class Row {
 public:
  Row(int number, int arrows) {
    layout_.number = number;
    layout_.arrows = arrows;
  }
  Row& bow(float x, float y) {
    layout_.bowX = x;
    layout_.bowY = y;
    return *this;
  }
  Row& girl(float x, float rope, float top = 4.2f) { return victim(Body::Girl, x, rope, top); }
  Row& man(float x, float rope, float top = 4.2f) { return victim(Body::Man, x, rope, top); }
  Row& dog(float x, float rope, float top = 4.2f) { return victim(Body::Dog, x, rope, top); }
  // Changes only the victim added last, so it must follow girl(), man() or dog() in the chain;
  // back() on an empty list is undefined. In level 30 only the dog gets 20, and the other three
  // keep 30.
  Row& hurry(float timeToDie) {
    layout_.victims.back().timeToDie = timeToDie;
    return *this;
  }
  Row& bottle(float x, float rope, float top = 4.2f) {
    layout_.bottles.push_back(HangingBottle{x, rope, top});
    return *this;
  }
  Row& bird(float fromX, float toX, float y, float speed = 2) {
    layout_.birds.push_back(PatrolBird{fromX, toX, y, speed});
    return *this;
  }
  // Takes the height of the wall's foot, while Block stores the centre. wall(-2, kGround, 5) gets
  // its centre at y -2 and spans -4.5 to 0.5.
  Row& wall(float x, float bottom, float height, float width = 0.6f) {
    return block(BlockKind::StoneWall, x, bottom + height / 2, width, height);
  }
  Row& crate(float x, float bottom, float size = 1) {
    return block(BlockKind::Crate, x, bottom + size / 2, size, size);
  }
  // Unlike wall() and crate(), y here is already the centre; the thickness is fixed at 0.4, so
  // platform(1, -0.5f, 6) spans y -0.7 to -0.3.
  Row& platform(float x, float y, float width) {
    return block(BlockKind::Platform, x, y, width, 0.4f);
  }
  const LevelLayout& layout() const { return layout_; }

 private:
  Row& victim(Body body, float x, float rope, float top) {
    HangingVictim v;
    v.body = body;
    v.x = x;
    v.ropeLength = rope;
    v.top = top;
    layout_.victims.push_back(v);
    return *this;
  }
  Row& block(BlockKind kind, float x, float y, float w, float h) {
    Block b;
    b.kind = kind;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    layout_.blocks.push_back(b);
    return *this;
  }
  LevelLayout layout_;
};

constexpr float kGround = -4.5f;

// Levels teach first (one victim, one rope, arrows to spare), then add victims, bottles in
// the way, patrolling birds, walls and platforms, and take spare arrows away.
std::vector<LevelLayout> buildTable() {
  std::vector<Row> rows;
  // The returned reference lasts only until the next call, since emplace_back may move the rows.
  // Finish a level's chain in one statement and don't keep the Row&.
  auto level = [&rows](int number, int arrows) -> Row& {
    return rows.emplace_back(number, arrows);
  };
  // Scene 1: levels 1 to 30.
  level(1, 5).girl(1, 2.5f);
  level(2, 5).man(4, 3);
  level(3, 4).girl(-1, 1.5f).crate(3, kGround);
  level(4, 4).girl(0, 2).man(5, 3.2f);
  level(5, 4).girl(4, 2.5f).bottle(-1, 1.5f);
  level(6, 4).girl(3, 3).wall(-2, kGround, 5);
  level(7, 3).dog(2, 3.5f).girl(6, 2);
  level(8, 4).man(5, 2.5f).bird(-3, 2, 0.5f);
  level(9, 3).girl(6, 1.8f).platform(1, -0.5f, 6);
  level(10, 4).girl(-1, 2).man(3, 3).dog(7, 2.5f);
  level(11, 3).girl(0, 2).man(5, 3).bottle(2.5f, 1);
  level(12, 3).girl(4, 2.5f).wall(0, kGround, 4.5f).wall(2, kGround, 6);
  level(13, 3).man(1, 2.5f).girl(6, 2).bird(-4, 4, 3.2f, 2.5f);
  level(14, 3).girl(5, 3).platform(1.5f, 2.6f, 5);
  level(15, 3).dog(-2, 3).girl(3, 2.5f).man(7, 1.5f);
  level(16, 3).girl(6, 2.5f).bottle(1, 1.5f).bottle(3, 2.5f);
  level(17, 3).man(3, 2).hurry(15).bird(-3, 6, -1, 3).wall(0, kGround, 3);
  level(18, 3).girl(-2, 1.5f).man(2, 2.5f).dog(6, 3.2f).bottle(4, 1);
  level(19, 2).girl(2, 3).man(6, 2);
  level(20, 3).girl(7, 2).wall(-1, kGround, 5).wall(3.5f, kGround, 6.5f);
  level(21, 3).man(0, 2.5f).girl(4, 2).dog(8, 2.8f).bird(-5, 8, -2.5f, 3);
  level(22, 2).girl(5, 1.5f).hurry(12).platform(0, 0, 5).platform(3, 3.2f, 3);
  level(23, 3).girl(-3, 2).man(0, 3).girl(3, 2).dog(6, 2.5f);
  level(24, 2).man(6, 3).bottle(2, 2).bottle(4, 1.5f).bird(-2, 3, -0.5f);
  level(25, 3).girl(1, 2).man(5, 2.6f).wall(3, kGround, 5).bird(-4, 0, -1.5f, 2);
  level(26, 2).dog(7, 3).hurry(15).crate(4, kGround, 1.5f).platform(1, 1, 4).bottle(4, 1.2f);
  level(27, 3).girl(-2, 2).man(2, 2.8f).girl(6, 2).bird(-4, 8, -2, 3).bird(-5, 0, -0.5f, 2);
  level(28, 2).girl(4, 2.5f).man(8, 2).wall(1, kGround, 5.5f);
  level(29, 3).girl(-1, 1.8f).dog(3, 3).man(7, 2.2f).bottle(1, 2.5f).bottle(5, 1.5f).bird(
      -3, 8, -2.5f, 2.5f);
  level(30, 2)
      .girl(0, 2)
      .man(3, 3)
      .girl(6, 2)
      .dog(8.5f, 2.5f)
      .hurry(20)
      .wall(-3, kGround, 4)
      .bird(-2, 9, -2.8f, 3);
  // Scene 2 opens at 31.
  level(31, 3).girl(3, 2.5f).bottle(0, 2);
  // Scene 3 opens at 61.
  level(61, 3).man(2, 3).girl(6, 2).bird(-2, 4, -1.8f, 2.5f);
  std::vector<LevelLayout> table;
  for (const Row& r : rows) table.push_back(r.layout());
  return table;
}
}  // namespace

const std::vector<LevelLayout>& levelTable() {
  // Built on the first call and never changed afterwards, which keeps the pointers from
  // findLevel() valid.
  static const std::vector<LevelLayout> table = buildTable();
  return table;
}

const LevelLayout* findLevel(int number) {
  // Searches by number because the numbers have gaps: 31 is followed by 61, so number - 1 can't
  // serve as an index.
  for (const LevelLayout& s : levelTable())
    if (s.number == number) return &s;
  return nullptr;
}

}  // namespace vt::rope::levels

namespace vt::rope::levels {

namespace {
struct Box {
  std::string what;
  float minX, minY, maxX, maxY;
  // The comparisons are strict, so with margin 0 boxes that merely touch don't overlap. A positive
  // margin also counts gaps narrower than itself.
  bool overlaps(const Box& o, float margin = 0) const {
    return minX - margin < o.maxX && o.minX - margin < maxX && minY - margin < o.maxY &&
           o.minY - margin < maxY;
  }
};

std::vector<Box> solidBoxes(const LevelLayout& level) {
  std::vector<Box> out;
  for (size_t i = 0; i < level.victims.size(); ++i) {
    const HangingVictim& v = level.victims[i];
    float w = v.body == Body::Dog ? 1.3f : 0.9f, h = v.body == Body::Dog ? 1.1f : 1.9f;
    // The rope's lower end is the top of the body. girl(1, 2.5f) hangs from 4.2, so her head is at
    // 1.7, her feet at -0.2, and her box spans x 0.55 to 1.45.
    float top = v.top - v.ropeLength;
    out.push_back({"victim " + std::to_string(i + 1), v.x - w / 2, top - h, v.x + w / 2, top});
  }
  for (size_t i = 0; i < level.bottles.size(); ++i) {
    const HangingBottle& b = level.bottles[i];
    // The bottle's box reaches 0.2 above the rope's end and 0.9 below it. With the rope ending at
    // 2.7, it covers y 1.8 to 2.9.
    float top = b.top - b.ropeLength;
    out.push_back(
        {"bottle " + std::to_string(i + 1), b.x - 0.2f, top - 0.9f, b.x + 0.2f, top + 0.2f});
  }
  for (size_t i = 0; i < level.blocks.size(); ++i) {
    const Block& b = level.blocks[i];
    out.push_back({"block " + std::to_string(i + 1), b.x - b.w / 2, b.y - b.h / 2, b.x + b.w / 2,
                   b.y + b.h / 2});
  }
  // The bow counts as a solid 1.8 units square, so bodies, blocks and birds must keep clear of it
  // too. At the default position it covers x -8.4 to -6.6 and y -3.4 to -1.6.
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
    // The lower limit is the ground's top, not the view's bottom edge. The 0.001 of slack keeps
    // rounding in centre minus half height from reporting a block that stands exactly on the
    // ground.
    if (a.minX < -10 || a.maxX > 10 || a.maxY > 5.6f || a.minY < -4.5f - 1e-3f)
      problems.push_back(a.what + " leaves the view");
    // Starting at i + 1 reports a pair once and never tests a box against itself. The 0.05 margin
    // means that blocks set edge to edge are reported as overlapping.
    for (size_t j = i + 1; j < solids.size(); ++j)
      if (a.overlaps(solids[j], 0.05f)) problems.push_back(a.what + " overlaps " + solids[j].what);
  }
  for (size_t i = 0; i < level.birds.size(); ++i) {
    const PatrolBird& b = level.birds[i];
    constexpr float kReach = 0.35f;  // the bird's radius and a little room
    // A patrol may be given in either direction, hence min and max. bird(-3, 2, 0.5f) sweeps x
    // -3.35 to 2.35 and y 0.15 to 0.85; the whole sweep is tested at once, so speed plays no part.
    Box path{"bird " + std::to_string(i + 1), std::min(b.fromX, b.toX) - kReach, b.y - kReach,
             std::max(b.fromX, b.toX) + kReach, b.y + kReach};
    for (const Box& s : solids)
      if (path.overlaps(s)) problems.push_back(path.what + " flies into " + s.what);
  }
  return problems;
}

}  // namespace vt::rope::levels
