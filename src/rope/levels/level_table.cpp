#include "src/rope/levels/level_table.h"

namespace vt::rope::levels {

namespace {

// One row of the table, written as a chain: level(7, 3).girl(2, 3.5).bird(-3, 2, 0.5).
class Row {
 public:
  Row(int number, int arrows) {
    spec_.number = number;
    spec_.arrows = arrows;
  }
  Row& bow(float x, float y) {
    spec_.bowX = x;
    spec_.bowY = y;
    return *this;
  }
  Row& girl(float x, float rope, float top = 4.2f) { return victim(Body::Girl, x, rope, top); }
  Row& man(float x, float rope, float top = 4.2f) { return victim(Body::Man, x, rope, top); }
  Row& dog(float x, float rope, float top = 4.2f) { return victim(Body::Dog, x, rope, top); }
  Row& hurry(float timeToDie) {
    spec_.victims.back().timeToDie = timeToDie;
    return *this;
  }
  Row& bottle(float x, float rope, float top = 4.2f) {
    spec_.bottles.push_back(HangingBottle{x, rope, top});
    return *this;
  }
  Row& bird(float fromX, float toX, float y, float speed = 2) {
    spec_.birds.push_back(PatrolBird{fromX, toX, y, speed});
    return *this;
  }
  Row& wall(float x, float bottom, float height, float width = 0.6f) {
    return block(BlockKind::StoneWall, x, bottom + height / 2, width, height);
  }
  Row& crate(float x, float bottom, float size = 1) {
    return block(BlockKind::Crate, x, bottom + size / 2, size, size);
  }
  Row& platform(float x, float y, float width) {
    return block(BlockKind::Platform, x, y, width, 0.4f);
  }
  const LevelSpec& spec() const { return spec_; }

 private:
  Row& victim(Body body, float x, float rope, float top) {
    HangingVictim v;
    v.body = body;
    v.x = x;
    v.ropeLength = rope;
    v.top = top;
    spec_.victims.push_back(v);
    return *this;
  }
  Row& block(BlockKind kind, float x, float y, float w, float h) {
    Block b;
    b.kind = kind;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    spec_.blocks.push_back(b);
    return *this;
  }
  LevelSpec spec_;
};

constexpr float kGround = -4.5f;

// Levels teach first (one victim, one rope, arrows to spare), then add victims, bottles in
// the way, patrolling birds, walls and platforms, and take spare arrows away.
std::vector<LevelSpec> buildTable() {
  std::vector<Row> rows;
  auto level = [&rows](int number, int arrows) -> Row& { return rows.emplace_back(number, arrows); };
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
  // Scene 2 opens at 31.
  level(31, 3).girl(3, 2.5f).bottle(0, 2);
  // Scene 3 opens at 61.
  level(61, 3).man(2, 3).girl(6, 2).bird(-2, 4, 1, 2.5f);
  std::vector<LevelSpec> table;
  for (const Row& r : rows) table.push_back(r.spec());
  return table;
}
}  // namespace

const std::vector<LevelSpec>& levelTable() {
  static const std::vector<LevelSpec> table = buildTable();
  return table;
}

const LevelSpec* findLevel(int number) {
  for (const LevelSpec& s : levelTable())
    if (s.number == number) return &s;
  return nullptr;
}

}  // namespace vt::rope::levels
