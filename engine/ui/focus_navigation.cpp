#include "engine/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace vt {

namespace {

// Reading order: a rectangle comes first when it stands clearly higher (its centre above the
// other's top half), else when it is further left.
bool readsBefore(const UiRect& a, const UiRect& b) {
  Vec2 ca = a.center(), cb = b.center();
  float rowTolerance = std::min(a.size().y, b.size().y) * 0.5f;
  if (std::fabs(ca.y - cb.y) > rowTolerance) return ca.y > cb.y;
  return ca.x < cb.x;
}

std::vector<size_t> readingOrder(std::span<const UiRect> rects) {
  std::vector<size_t> order(rects.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return readsBefore(rects[a], rects[b]); });
  return order;
}

// The gap between two ranges; 0 when they overlap.
float gap(float min0, float max0, float min1, float max1) {
  return std::max({0.0f, min1 - max0, min0 - max1});
}

}  // namespace

std::optional<size_t> firstFocus(std::span<const UiRect> rects, Vec2 centre) {
  std::optional<size_t> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i : readingOrder(rects)) {
    float d = (rects[i].center() - centre).length();
    if (d < bestDistance - 0.5f) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

std::optional<size_t> focusNeighbour(std::span<const UiRect> rects, size_t from, FocusMove move) {
  if (from >= rects.size()) return std::nullopt;
  if (move == FocusMove::Next || move == FocusMove::Previous) {
    std::vector<size_t> order = readingOrder(rects);
    size_t at = size_t(std::find(order.begin(), order.end(), from) - order.begin());
    size_t n = order.size();
    return order[move == FocusMove::Next ? (at + 1) % n : (at + n - 1) % n];
  }
  const UiRect& here = rects[from];
  Vec2 c = here.center();
  bool horizontal = move == FocusMove::Left || move == FocusMove::Right;
  float sign = (move == FocusMove::Right || move == FocusMove::Up) ? 1.0f : -1.0f;
  std::optional<size_t> best;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t i = 0; i < rects.size(); ++i) {
    if (i == from) continue;
    const UiRect& r = rects[i];
    Vec2 d = r.center() - c;
    float along = (horizontal ? d.x : d.y) * sign;
    if (along <= 0.5f) continue;
    // Anything in line (overlapping across the move) beats anything out of line; among
    // those out of line the gap costs twice.
    float offLine = horizontal ? gap(here.min.y, here.max.y, r.min.y, r.max.y)
                               : gap(here.min.x, here.max.x, r.min.x, r.max.x);
    float across = std::fabs(horizontal ? d.y : d.x);
    float score = offLine > 0 ? 1e6f + along + 2 * offLine + across : along + 0.1f * across;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

}  // namespace vt
