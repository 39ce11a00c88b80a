#include "src/sling/levels/level_table.h"

namespace vt::sling::levels {
namespace {

constexpr float G = kGroundTop;
constexpr float kOnTable = G + kTableTop;
constexpr float kOnPedestal = G + kPedestalTop;

Piece table(float x) {
  return {PieceKind::Table, x, G};
}
Piece pedestal(float x) {
  return {PieceKind::Pedestal, x, G};
}
Piece bottle(float x, float surface, int colour = 0) {
  return {PieceKind::Bottle, x, surface, colour};
}
// A flat block resting on `surface`, and an upright one standing on it.
Piece plank(float x, float surface) {
  return {PieceKind::Plank, x, surface + kBlockThickness / 2};
}
Piece post(float x, float surface) {
  return {PieceKind::Post, x, surface + kBlockLength / 2};
}
Piece stone(float x, float surface) {
  return {PieceKind::Stone, x, surface + kBlockThickness / 2};
}
Piece stonePost(float x, float surface) {
  return {PieceKind::StonePost, x, surface + kBlockLength / 2};
}
Piece ice(float x, float surface) {
  return {PieceKind::Ice, x, surface + kBlockThickness / 2};
}

// Top of a flat block resting on `surface`, and of two posts standing on it.
constexpr float onPlank(float surface) {
  return surface + kBlockThickness;
}
constexpr float onPosts(float surface) {
  return surface + kBlockLength;
}

std::vector<LevelLayout> build() {
  std::vector<LevelLayout> out;
  // 1: the tutorial, one bottle on one table.
  out.push_back({1, 1, 3, 7, 12, {}, {table(15), bottle(15, kOnTable)}});
  // 2: two bottles side by side.
  out.push_back(
      {2, 2, 3, 7, 12, {}, {table(15), bottle(14.5f, kOnTable), bottle(15.5f, kOnTable, 1)}});
  // 3: two tables apart.
  out.push_back(
      {3, 2, 3, 7, 12, {}, {table(13), bottle(13, kOnTable, 2), table(19), bottle(19, kOnTable)}});
  // 4: bottles on a plank over two posts.
  {
    float top = onPlank(onPosts(kOnTable));
    out.push_back({4,
                   2,
                   3,
                   7,
                   12,
                   {},
                   {table(16), post(15.2f, kOnTable), post(16.8f, kOnTable),
                    plank(16, onPosts(kOnTable)), bottle(15.6f, top, 1), bottle(16.4f, top)}});
  }
  // 5: a high pedestal and a table behind it.
  out.push_back({5,
                 3,
                 3,
                 7,
                 12,
                 {},
                 {pedestal(13), bottle(13, kOnPedestal, 2), table(19), bottle(18.5f, kOnTable),
                  bottle(19.5f, kOnTable, 3)}});
  // 6: a wooden fence in front of three bottles.
  out.push_back({6,
                 2,
                 3,
                 7.5f,
                 12,
                 {},
                 {post(12, G), post(12.6f, G), table(16), bottle(15.3f, kOnTable),
                  bottle(16, kOnTable, 1), bottle(16.7f, kOnTable, 2)}});
  // 7: a stone roof over the bottles.
  {
    float roof = onPosts(kOnTable);
    out.push_back({7,
                   3,
                   3,
                   7.5f,
                   12,
                   {},
                   {table(16), post(15.1f, kOnTable), post(16.9f, kOnTable), stone(16, roof),
                    bottle(15.6f, kOnTable), bottle(16.4f, kOnTable, 1),
                    bottle(16, onPlank(roof), 3), table(21), bottle(21, kOnTable, 2)}});
  }
  // 8: a low table and a tower on a pedestal.
  {
    float deck = onPlank(onPosts(kOnPedestal));
    out.push_back({8,
                   3,
                   4,
                   7.5f,
                   12,
                   {},
                   {table(13), bottle(12.6f, kOnTable), bottle(13.4f, kOnTable, 1), pedestal(20),
                    post(19.5f, kOnPedestal), post(20.5f, kOnPedestal),
                    plank(20, onPosts(kOnPedestal)), bottle(20, deck, 2)}});
  }
  // 9: bottles sheltered by ice.
  out.push_back({9,
                 3,
                 4,
                 7.5f,
                 12,
                 {},
                 {table(15), ice(15, kOnTable), bottle(14.6f, onPlank(kOnTable)),
                  bottle(15.4f, onPlank(kOnTable), 3), table(20), ice(20, kOnTable),
                  bottle(19.6f, onPlank(kOnTable), 2), bottle(20.4f, onPlank(kOnTable), 1)}});
  // 10: water behind the table: throw too hard and the bottles drown.
  out.push_back(
      {10,
       2,
       3,
       7.5f,
       12,
       WaterPit{19, 25},
       {table(15), bottle(14.3f, kOnTable), bottle(15, kOnTable, 1), bottle(15.7f, kOnTable, 2)}});
  // 11: a two-storey tower.
  {
    float floor1 = onPlank(onPosts(kOnTable));
    float floor2 = onPlank(onPosts(floor1));
    out.push_back(
        {11,
         4,
         4,
         8,
         12,
         {},
         {table(16), bottle(15.6f, kOnTable), bottle(16.4f, kOnTable, 1), post(15.2f, kOnTable),
          post(16.8f, kOnTable), plank(16, onPosts(kOnTable)), bottle(16, floor1, 2),
          post(15.4f, floor1), post(16.6f, floor1), plank(16, onPosts(floor1)),
          bottle(16, floor2, 3), table(21), bottle(21, kOnTable)}});
  }
  // 12: a stone fort before the water.
  {
    float roof = onPosts(kOnTable);
    out.push_back({12,
                   4,
                   4,
                   8,
                   12,
                   WaterPit{24, 30},
                   {stonePost(12, G), table(15), bottle(14.5f, kOnTable),
                    bottle(15.5f, kOnTable, 1), post(14.1f, kOnTable), post(15.9f, kOnTable),
                    stone(15, roof), bottle(15, onPlank(roof), 2), table(20),
                    bottle(19.4f, kOnTable, 3), bottle(20.2f, kOnTable), stone(22.5f, G)}});
  }
  return out;
}

}  // namespace

const std::vector<LevelLayout>& forestLevels() {
  static const std::vector<LevelLayout> levels = build();
  return levels;
}

const LevelLayout* findLevel(int level) {
  for (const LevelLayout& layout : forestLevels())
    if (layout.level == level) return &layout;
  return nullptr;
}

}  // namespace vt::sling::levels
