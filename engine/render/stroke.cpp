/*
 * Turns a line of points with width, colour and tile position into triangles with soft edges.
 * drawStroke drops points that nearly coincide, works out a normal for each segment and a mitred
 * one for each point, and passes the pieces to drawPiece one by one. Neighbouring pieces share the
 * normal at their joint, so their edges meet. The vertex and index buffers are reused from piece
 * to piece.
 */
#include "engine/render/stroke.h"

#include <cmath>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/raster.h"

namespace vt {

namespace {

Vec2 perpendicular(Vec2 d) {
  return {-d.y, d.x};
}

StrokePoint mix(const StrokePoint& a, const StrokePoint& b, float t) {
  return {a.position + (b.position - a.position) * t, a.width + (b.width - a.width) * t,
          lerp(a.color, b.color, t), a.u + (b.u - a.u) * t};
}

// One piece between two points with their offset directions (unit normals scaled by miter).
void drawPiece(DrawList& draw, const StrokePoint& a, Vec2 na, const StrokePoint& b, Vec2 nb,
               float ua, float ub, const Bitmap* tile, std::vector<RasterVertex>& verts,
               std::vector<int>& idx) {
  verts.clear();
  idx.clear();
  auto ring = [&](const StrokePoint& p, Vec2 n, float u) {
    float w = std::max(p.width, 0.0f);
    float alpha = w < 1 ? w : 1;  // thin lines fade instead of vanishing
    // The edge fades over one unit centred on the true border: width 4 gives core 1.5 and outer
    // 2.5. Width 0.5 keeps outer at 1 and core at 0, and halves the opacity instead.
    float core = std::max(0.0f, w / 2 - 0.5f), outer = std::max(w, 1.0f) / 2 + 0.5f;
    Color solid = p.color;
    solid.a *= alpha;
    Color clear = solid;
    clear.a = 0;
    float th = tile ? float(tile->height) : 0, tw = tile ? float(tile->width) : 0;
    float vCore = outer > 0 ? (outer - core) / (2 * outer) : 0;
    const float offs[4] = {outer, core, -core, -outer};
    const float vs[4] = {0, vCore, 1 - vCore, 1};
    for (int k = 0; k < 4; ++k)
      verts.push_back(
          {p.position + n * offs[k], {u * tw, vs[k] * th}, (k == 0 || k == 3) ? clear : solid});
  };
  ring(a, na, ua);
  ring(b, nb, ub);
  for (int band = 0; band < 3; ++band) {
    // Vertices 0 to 3 belong to the first ring and 4 to 7 to the second, so band 0 becomes
    // triangles 0, 4, 5 and 0, 5, 1.
    int a0 = band, a1 = band + 1, b0 = band + 4, b1 = band + 5;
    idx.insert(idx.end(), {a0, b0, b1, a0, b1, a1});
  }
  draw.triangles(tile, verts, idx);
}

}  // namespace

void drawStroke(DrawList& draw, std::span<const StrokePoint> input, const Bitmap* tile) {
  std::vector<StrokePoint> pts;
  // Points within 0.01 of the last one kept are dropped, as a segment without length has no
  // direction to take a normal from.
  for (const StrokePoint& p : input)
    if (pts.empty() || (p.position - pts.back().position).sqrLength() > 1e-4f) pts.push_back(p);
  if (pts.size() < 2) return;
  const size_t n = pts.size();

  std::vector<Vec2> segNormal(n - 1);
  for (size_t i = 0; i + 1 < n; ++i)
    segNormal[i] = perpendicular((pts[i + 1].position - pts[i].position).normalized());
  std::vector<Vec2> pointNormal(n);
  pointNormal[0] = segNormal[0];
  pointNormal[n - 1] = segNormal[n - 2];
  for (size_t i = 1; i + 1 < n; ++i) {
    Vec2 m = (segNormal[i - 1] + segNormal[i]).normalized();
    float cosHalf = dot(m, segNormal[i]);
    // Dividing by the cosine keeps the width constant through the bend: a right-angle turn gives
    // length 1.41. From a 120° turn on, the length stays at 2, so sharp corners do not shoot out
    // in long spikes.
    pointNormal[i] = cosHalf > 0.5f ? m / cosHalf : m * 2.0f;  // mitre, limited at sharp turns
  }

  std::vector<RasterVertex> verts;
  std::vector<int> idx;
  for (size_t i = 0; i + 1 < n; ++i) {
    const StrokePoint &a = pts[i], &b = pts[i + 1];
    if (!tile) {
      drawPiece(draw, a, pointNormal[i], b, pointNormal[i + 1], 0, 0, nullptr, verts, idx);
      continue;
    }
    // Split at whole tiles so each piece samples one copy of the tile.
    float u0 = a.u, u1 = std::max(b.u, a.u);
    StrokePoint from = a;
    Vec2 fromNormal = pointNormal[i];
    float cursor = u0;
    // A segment from u 0.5 to 2.25 becomes the pieces 0.5–1, 1–2 and 2–2.25, sampled at 0.5–1, 0–1
    // and 0–0.25 of the tile.
    while (cursor < u1 - 1e-6f) {
      float next = std::min(u1, std::floor(cursor) + 1.0f);
      float t = u1 > u0 ? (next - u0) / (u1 - u0) : 1.0f;
      StrokePoint to = next >= u1 ? b : mix(a, b, t);
      // A cut inside the segment has no bend, so it takes the plain segment normal; the mitred one
      // belongs to the segment's end.
      Vec2 toNormal = next >= u1 ? pointNormal[i + 1] : segNormal[i];
      float base = std::floor(cursor);
      drawPiece(draw, from, fromNormal, to, toNormal, cursor - base, next - base, tile, verts, idx);
      from = to;
      fromNormal = toNormal;
      cursor = next;
    }
  }
}

}  // namespace vt
