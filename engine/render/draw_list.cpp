#include "engine/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "engine/render/bitmap.h"
#include "engine/render/pixel_math.h"
#include "engine/render/span_kernels.h"

namespace vt {

namespace {
constexpr PixelRect kEverywhere{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

PixelRect boundsOf(const Vec2* points, size_t n) {
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (size_t i = 1; i < n; ++i) {
    x0 = std::min(x0, points[i].x), x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y), y1 = std::max(y1, points[i].y);
  }
  if (!(x0 > -1e9f && x1 < 1e9f && y0 > -1e9f && y1 < 1e9f)) return kEverywhere;
  return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
          int(std::ceil(y1)) + 1};
}
}  // namespace

void DrawList::reset() {
  binned_ = false;
  commands_.clear();
  bitmaps_.clear();
  vertices_.clear();
  indices_.clear();
}

void DrawList::rewind(const Mark& m) {
  binned_ = false;
  commands_.resize(std::min(m.commands, commands_.size()));
  bitmaps_.resize(std::min(m.bitmaps, bitmaps_.size()));
  vertices_.resize(std::min(m.vertices, vertices_.size()));
  indices_.resize(std::min(m.indices, indices_.size()));
}

void DrawList::clear(Color color) {
  reset();
  color.a = 1;
  commands_.push_back(
      {Kind::Fill, kEverywhere, packPremultiplied(color), kEverywhere, nullptr, 0, 0});
}

void DrawList::fill(const PixelRect& rect, Color color) {
  if (rect.empty() || !(color.a > 0)) return;
  binned_ = false;
  commands_.push_back({Kind::Fill, rect, packPremultiplied(color), rect, nullptr, 0, 0});
}

void DrawList::bitmap(const Bitmap& source, const PixelRect& srcRect, const Affine2& map,
                      Color tint) {
  if (source.empty()) return;
  BitmapDraw d;
  if (!d.prepare(source, srcRect, map, tint)) return;
  binned_ = false;
  commands_.push_back({Kind::Bitmap, d.box(), {}, {}, nullptr, bitmaps_.size(), 0});
  bitmaps_.push_back(d);
}

void DrawList::bitmap(const BitmapDraw& prepared) {
  binned_ = false;
  commands_.push_back({Kind::Bitmap, prepared.box(), {}, {}, nullptr, bitmaps_.size(), 0});
  bitmaps_.push_back(prepared);
}

void DrawList::triangles(const Bitmap* texture, std::span<const RasterVertex> vertices,
                         std::span<const int> indices) {
  if (vertices.empty() || indices.size() < 3) return;
  size_t base = vertices_.size(), first = indices_.size();
  Vec2 lo = vertices[0].position, hi = lo;
  for (const RasterVertex& v : vertices) {
    vertices_.push_back(v);
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  for (int i : indices)
    indices_.push_back(i >= 0 && size_t(i) < vertices.size() ? int(base) + i : -1);
  Vec2 box[2] = {lo, hi};
  binned_ = false;
  commands_.push_back({Kind::Triangles, boundsOf(box, 2), {}, {}, texture, first, indices.size()});
}

namespace {

// One bit per frame column of each row of a strip: set where later commands paint opaque.
struct Coverage {
  std::vector<uint64_t> bits;
  int words = 0, y0 = 0;

  void reset(const PixelRect& clip) {
    words = (clip.x1 + 63) / 64;
    y0 = clip.y0;
    bits.assign(size_t(words) * size_t(clip.y1 - clip.y0), 0);
  }
  uint64_t* row(int y) { return bits.data() + size_t(y - y0) * size_t(words); }

  static void set(uint64_t* row, int x0, int x1) {
    if (x0 >= x1) return;
    int w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
    uint64_t first = ~uint64_t(0) << (x0 & 63), last = ~uint64_t(0) >> (63 - ((x1 - 1) & 63));
    if (w0 == w1) {
      row[w0] |= first & last;
      return;
    }
    row[w0] |= first;
    for (int w = w0 + 1; w < w1; ++w) row[w] = ~uint64_t(0);
    row[w1] |= last;
  }
  // Columns [x0, x1) as words and the masks of the first and last, worked out once for the
  // rows of a command's box.
  struct Columns {
    int w0, w1;
    uint64_t first, last;  // when w0 == w1, first holds both
    Columns(int x0, int x1)
        : w0(x0 >> 6),
          w1((x1 - 1) >> 6),
          first(~uint64_t(0) << (x0 & 63)),
          last(~uint64_t(0) >> (63 - ((x1 - 1) & 63))) {
      if (w0 == w1) first &= last;
    }
  };
  // Whether all of those columns are covered on a row.
  static bool full(const uint64_t* row, const Columns& c) {
    if (c.w0 == c.w1) return (row[c.w0] & c.first) == c.first;
    if ((row[c.w0] & c.first) != c.first || (row[c.w1] & c.last) != c.last) return false;
    for (int w = c.w0 + 1; w < c.w1; ++w)
      if (row[w] != ~uint64_t(0)) return false;
    return true;
  }
  // The first row of `area` not all covered (area.y1: none).
  int firstOpenRow(const PixelRect& area) {
    const Columns columns(area.x0, area.x1);
    const uint64_t* r = row(area.y0);
    for (int y = area.y0; y < area.y1; ++y, r += words)
      if (!full(r, columns)) return y;
    return area.y1;
  }
  // The runs of open bits in one word, at column base, without joining: each run's start and
  // end found as a bit that differs from the one below it, so a run costs two bit scans.
  __attribute__((always_inline)) static RowRun* runsOf(uint64_t bits, int base, int y,
                                                       RowRun* out) {
    uint64_t starts = bits & ~(bits << 1), ends = ~bits & (bits << 1);  // no end: runs to 64
    while (starts) {
      *out++ = {y, base + std::countr_zero(starts), base + (ends ? std::countr_zero(ends) : 64)};
      starts &= starts - 1, ends &= ends - 1;
    }
    return out;
  }
  // The same for the next word, joining its first run to the last one written when that ran
  // to the end of the word before (`joins`).
  __attribute__((always_inline)) static RowRun* runsAfter(uint64_t bits, int base, int y,
                                                          bool joins, RowRun* out) {
    if (!(joins && (bits & 1))) return runsOf(bits, base, y, out);
    const int start = out[-1].x0;
    RowRun* first = out - 1;
    out = runsOf(bits, base, y, first);
    first->x0 = start;
    return out;
  }
  // Writes the runs of [x0, x1) on row y not covered to out, joined across words; returns
  // the end of what it wrote (at most (x1 - x0 + 1) / 2 runs).
  __attribute__((always_inline)) static RowRun* open(const uint64_t* row, int y, int x0, int x1,
                                                     RowRun* out) {
    const int w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
    const uint64_t first = ~uint64_t(0) << (x0 & 63);
    const uint64_t last = ~uint64_t(0) >> (63 - ((x1 - 1) & 63));
    if (w0 == w1) {  // most spans lie in one or two words, and most are wholly open or hidden
      const uint64_t want = first & last, bits = ~row[w0] & want;
      if (bits == want) {
        *out++ = {y, x0, x1};
        return out;
      }
      return runsOf(bits, w0 << 6, y, out);
    }
    if (w1 == w0 + 1) {
      const uint64_t low = ~row[w0] & first, high = ~row[w1] & last;
      if (low == first && high == last) {
        *out++ = {y, x0, x1};
        return out;
      }
      out = runsOf(low, w0 << 6, y, out);
      return runsAfter(high, w1 << 6, y, low >> 63, out);
    }
    const uint64_t head = ~row[w0] & first, tail = ~row[w1] & last;
    uint64_t covered = 0, clear = 0;  // any middle bit covered, any open
    for (int w = w0 + 1; w < w1; ++w) covered |= row[w], clear |= ~row[w];
    if (head == first && tail == last && covered == 0) {
      *out++ = {y, x0, x1};
      return out;
    }
    if (head == 0 && tail == 0 && clear == 0) return out;
    out = runsOf(head, w0 << 6, y, out);
    bool joins = head >> 63;
    for (int w = w0 + 1; w < w1; ++w) {
      const uint64_t bits = ~row[w];
      out = runsAfter(bits, w << 6, y, joins, out);
      joins = bits >> 63;
    }
    return runsAfter(tail, w1 << 6, y, joins, out);
  }
};

}  // namespace

// What a strip draws: the visible runs of each command, found last command first.
struct DrawList::Visible {
  Coverage coverage;
  // Room for runs, left uninitialised: a strip may reserve far more than it writes.
  struct Runs {
    std::unique_ptr<RowRun[]> data;
    size_t capacity = 0;
    // Keeps the first `used` runs.
    void reserve(size_t need, size_t used) {
      if (need <= capacity) return;
      size_t grown = std::max({need, capacity * 2, size_t(1024)});
      auto more = std::make_unique_for_overwrite<RowRun[]>(grown);
      std::copy(data.get(), data.get() + used, more.get());
      data = std::move(more);
      capacity = grown;
    }
  } pieces;
  std::vector<std::pair<uint32_t, uint32_t>> ranges;  // per listed command, its pieces
  std::vector<uint32_t> all;                          // every command, when not binned
  std::span<const uint32_t> listed;                   // the commands meeting the strip
};

namespace {
// Two per drawing thread: one strip's being found while another's draws.
DrawList::Visible& visibleScratch(int which) {
  thread_local DrawList::Visible pair[2];
  return pair[which];
}
}  // namespace

void DrawList::binStrips(int rows, int height) {
  binned_ = false;
  if (rows <= 0 || height <= 0) return;
  const int strips = (height + rows - 1) / rows;
  binFirst_.assign(size_t(strips) + 1, 0);
  auto stripsOf = [&](const Command& c, int& s0, int& s1) {
    int y0 = std::max(0, c.bounds.y0), y1 = std::min(height, c.bounds.y1);
    if (y0 >= y1 || c.bounds.x0 >= c.bounds.x1) return false;
    s0 = y0 / rows, s1 = (y1 - 1) / rows + 1;
    return true;
  };
  for (const Command& c : commands_) {
    int s0, s1;
    if (stripsOf(c, s0, s1))
      for (int s = s0; s < s1; ++s) ++binFirst_[size_t(s) + 1];
  }
  for (int s = 0; s < strips; ++s) binFirst_[size_t(s) + 1] += binFirst_[size_t(s)];
  binItems_.resize(binFirst_.back());
  std::vector<uint32_t> fill(binFirst_.begin(), binFirst_.end() - 1);
  for (size_t i = 0; i < commands_.size(); ++i) {
    int s0, s1;
    if (stripsOf(commands_[i], s0, s1))
      for (int s = s0; s < s1; ++s) binItems_[fill[size_t(s)]++] = uint32_t(i);
  }
  binRows_ = rows;
  binned_ = true;
}

bool DrawList::commandsOf(const PixelRect& clip, std::span<const uint32_t>& out) const {
  if (!binned_ || clip.y0 < 0 || clip.y0 % binRows_ != 0 || clip.y1 - clip.y0 > binRows_)
    return false;
  size_t s = size_t(clip.y0 / binRows_);
  if (s + 1 >= binFirst_.size()) return false;
  out = {binItems_.data() + binFirst_[s], binFirst_[s + 1] - binFirst_[s]};
  return true;
}

template <class F, class Skip>
void DrawList::forEachRow(const Command& c, const PixelRect& area, F&& f, Skip&& skip) const {
  if (c.kind == Kind::Bitmap) return bitmaps_[c.first].forEachRow(area, f, skip);
  bool opaque = (c.color >> 24) == 255;
  RowSpan span{area.x0, area.x1, opaque ? area.x0 : 0, opaque ? area.x1 : 0};
  for (int y = area.y0; y < area.y1; ++y)
    if (!skip(y)) f(y, span);
}

void DrawList::drawPart(const FrameView& frame, const SpanKernels& kernels, const Command& c, int y,
                        int x0, int x1) const {
  if (c.kind == Kind::Fill)
    kernels.fill(frame.row(y) + x0, x1 - x0, c.color);
  else
    bitmaps_[c.first].draw(frame, kernels, y, x0, x1);
}

void DrawList::replay(FrameView frame, bool cull) const {
  const PixelRect& clip = frame.clip;
  if (clip.empty()) return;
  const SpanKernels& kernels = spanKernels();
  auto drawTriangleCommand = [&](const Command& c) {
    drawTriangles(frame, c.texture, vertices_,
                  std::span<const int>(indices_.data() + c.first, c.count));
  };
  if (!cull) {
    for (const Command& c : commands_) {
      PixelRect area = c.bounds.intersect(clip);
      if (area.empty()) continue;
      if (c.kind == Kind::Triangles)
        drawTriangleCommand(c);
      else
        forEachRow(c, area,
                   [&](int y, const RowSpan& s) { drawPart(frame, kernels, c, y, s.xs, s.xe); });
    }
    return;
  }
  Visible& visible = visibleScratch(0);
  findVisible(clip, visible);
  drawVisible(frame, visible);
}

void DrawList::replayStrips(FrameView frame, int rows, int first, int step, bool cull) const {
  if (rows <= 0 || first < 0 || step <= 0) return;
  auto clipOf = [&](int s) {
    return PixelRect{0, s * rows, frame.width, std::min(frame.height, (s + 1) * rows)};
  };
  FrameView strip = frame;
  if (!cull) {
    for (int s = first; s * rows < frame.height; s += step)
      strip.clip = clipOf(s), replay(strip, false);
    return;
  }
  // Each strip's hidden parts are found, and its texels asked for, before the strip ahead of
  // it draws: they have that long to arrive.
  int current = 0;
  if (first * rows < frame.height) findVisible(clipOf(first), visibleScratch(current));
  for (int s = first; s * rows < frame.height; s += step, current = 1 - current) {
    if ((s + step) * rows < frame.height)
      findVisible(clipOf(s + step), visibleScratch(1 - current));
    strip.clip = clipOf(s);
    drawVisible(strip, visibleScratch(current));
  }
}

void DrawList::findVisible(const PixelRect& clip, Visible& visible) const {
  Visible& scratch = visible;
  std::span<const uint32_t> listed;
  if (!commandsOf(clip, listed)) {  // not binned, or a clip that is not one strip
    scratch.all.resize(commands_.size());
    for (size_t i = 0; i < commands_.size(); ++i) scratch.all[i] = uint32_t(i);
    listed = scratch.all;
  }
  scratch.listed = listed;
  Coverage& coverage = scratch.coverage;
  Visible::Runs& runs = scratch.pieces;
  coverage.reset(clip);
  size_t used = 0;
  scratch.ranges.assign(listed.size(), {0, 0});
  for (size_t k = listed.size(); k-- > 0;) {
    // The commands' records lie far apart in memory, and each bitmap's row measures apart
    // from it: those a few commands ahead are fetched early, each step waiting for the last.
    if (k >= 8) __builtin_prefetch(&commands_[listed[k - 8]]);
    if (k >= 4) {
      const Command& next = commands_[listed[k - 4]];
      if (next.kind == Kind::Bitmap) bitmaps_[next.first].prefetchRecord();
    }
    if (k >= 2) {
      const Command& next = commands_[listed[k - 2]];
      if (next.kind == Kind::Bitmap) bitmaps_[next.first].prefetchInk(clip.y0);
    }
    const Command& c = commands_[listed[k]];
    PixelRect area = c.bounds.intersect(clip);
    if (area.empty()) continue;
    // Rows above the first one not all covered need no span worked out.
    area.y0 = coverage.firstOpenRow(area);
    if (area.empty()) continue;
    uint32_t begin = uint32_t(used);
    if (c.kind == Kind::Triangles) {
      runs.reserve(used + 1, used);
      runs.data[used++] = {area.y0, area.x0, area.x1};  // drawn whole
    } else {
      // Room for the most runs its rows can have.
      size_t need = used + size_t(area.y1 - area.y0) * (size_t(area.x1 - area.x0 + 1) / 2 + 1);
      runs.reserve(need, used);
      RowRun* out = runs.data.get() + used;
      // Nor does a row whose part of the command's box is all covered.
      const Coverage::Columns columns(area.x0, area.x1);
      forEachRow(
          c, area,
          [&](int y, const RowSpan& s) __attribute__((always_inline)) {
            uint64_t* bits = coverage.row(y);
            out = Coverage::open(bits, y, s.xs, s.xe, out);
            Coverage::set(bits, s.os, s.oe);
          },
          [&](int y)
              __attribute__((always_inline)) { return Coverage::full(coverage.row(y), columns); });
      used = size_t(out - runs.data.get());
    }
    scratch.ranges[k] = {begin, uint32_t(used)};
  }
  const RowRun* pieces = runs.data.get();
  // Drawing waits on its source texels, rows of many bitmaps far apart in memory: all of the
  // strip's are asked for now, in drawing order, so that they arrive while others draw.
  for (size_t k = 0; k < listed.size(); ++k) {
    auto [begin, end] = scratch.ranges[k];
    const Command& c = commands_[listed[k]];
    if (begin != end && c.kind == Kind::Bitmap)
      bitmaps_[c.first].prefetch(pieces + begin, end - begin);
  }
}

void DrawList::drawVisible(FrameView frame, const Visible& visible) const {
  const Visible& scratch = visible;
  const std::span<const uint32_t> listed = scratch.listed;
  const SpanKernels& kernels = spanKernels();
  const RowRun* pieces = scratch.pieces.data.get();
  for (size_t k = 0; k < listed.size(); ++k) {
    auto [begin, end] = scratch.ranges[k];
    if (begin == end) continue;
    const Command& c = commands_[listed[k]];
    if (c.kind == Kind::Triangles) {
      drawTriangles(frame, c.texture, vertices_,
                    std::span<const int>(indices_.data() + c.first, c.count));
      continue;
    }
    if (c.kind == Kind::Bitmap) {
      bitmaps_[c.first].drawRuns(frame, kernels, pieces + begin, end - begin);
      continue;
    }
    for (uint32_t p = begin; p < end; ++p)
      drawPart(frame, kernels, c, pieces[p].y, pieces[p].x0, pieces[p].x1);
  }
}

}  // namespace vt
