/*
 * Fills indexed triangles into a frame row by row. Vertex indices are checked in threes, and a
 * good triple goes to the rasteriser, which clips to the frame's clip rectangle, finds where a
 * row's centre line crosses the edges and blends the pixels between. Colour and texture position
 * become planes once per triangle, so a pixel only evaluates them at its centre. Triangles blend
 * straight into the frame in index order, so later ones lie over earlier ones.
 */
#include <array>
#include <cmath>

#include "engine/render/bitmap.h"
#include "engine/render/pixel_math.h"
#include "engine/render/raster.h"
#include "engine/render/span_kernels.h"

namespace vt {

namespace {

// An attribute that varies linearly over the triangle: value = base + dx*x + dy*y.
struct Plane {
  float base = 0, dx = 0, dy = 0;
  float at(float x, float y) const { return base + dx * x + dy * y; }
};

// Solves the plane through three vertex values. With corners (0,0), (10,0), (0,10) and values 0,
// 1, 0, invArea is 0.01, so dx is 10 * 0.01 = 0.1 and dy is 0. The area is signed, so its sign
// cancels out and either winding gives the same plane.
Plane planeOf(const RasterVertex* v[3], float a0, float a1, float a2, float invArea) {
  float x0 = v[0]->position.x, y0 = v[0]->position.y;
  float x1 = v[1]->position.x, y1 = v[1]->position.y;
  float x2 = v[2]->position.x, y2 = v[2]->position.y;
  Plane p;
  p.dx = ((a1 - a0) * (y2 - y0) - (a2 - a0) * (y1 - y0)) * invArea;
  p.dy = ((a2 - a0) * (x1 - x0) - (a1 - a0) * (x2 - x0)) * invArea;
  p.base = a0 - p.dx * x0 - p.dy * y0;
  return p;
}

bool sameColor(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void drawTriangle(FrameView& frame, const Bitmap* tex, const RasterVertex* v[3]) {
  Vec2 p0 = v[0]->position, p1 = v[1]->position, p2 = v[2]->position;
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  // A sliver this thin has no usable plane, and 1 / area would blow up.
  if (std::fabs(area) < 1e-6f) return;
  float minY = std::min({p0.y, p1.y, p2.y}), maxY = std::max({p0.y, p1.y, p2.y});
  // A row counts when its centre, y + 0.5, lies in [minY, maxY): 2.5 to 4.5 gives rows 2 and 3.
  int y0 = std::max(frame.clip.y0, int(std::ceil(minY - 0.5f)));
  int y1 = std::min(frame.clip.y1, int(std::ceil(maxY - 0.5f)));
  if (y0 >= y1) return;

  float invArea = 1.0f / area;
  bool flat = sameColor(v[0]->color, v[1]->color) && sameColor(v[0]->color, v[2]->color);
  std::array<Plane, 4> colour;
  if (!flat) {
    colour[0] = planeOf(v, v[0]->color.r, v[1]->color.r, v[2]->color.r, invArea);
    colour[1] = planeOf(v, v[0]->color.g, v[1]->color.g, v[2]->color.g, invArea);
    colour[2] = planeOf(v, v[0]->color.b, v[1]->color.b, v[2]->color.b, invArea);
    colour[3] = planeOf(v, v[0]->color.a, v[1]->color.a, v[2]->color.a, invArea);
  }
  Plane pu, pv;
  if (tex) {
    pu = planeOf(v, v[0]->uv.x, v[1]->uv.x, v[2]->uv.x, invArea);
    pv = planeOf(v, v[0]->uv.y, v[1]->uv.y, v[2]->uv.y, invArea);
  }
  uint32_t flatPixel = packPremultiplied(v[0]->color);
  TintFactors flatTint = TintFactors::from(v[0]->color);
  const Vec2 edges[3][2] = {{p0, p1}, {p1, p2}, {p2, p0}};

  for (int y = y0; y < y1; ++y) {
    float py = y + 0.5f;
    float xs[3];
    int n = 0;
    for (const auto& e : edges) {
      float ya = e[0].y, yb = e[1].y;
      if (ya == yb) continue;
      float lo = std::min(ya, yb), hi = std::max(ya, yb);
      // The half-open range counts a corner where one edge ends and the next begins once, so a
      // crossed row gets two crossings, not three.
      if (py < lo || py >= hi) continue;
      xs[n++] = e[0].x + (py - ya) * (e[1].x - e[0].x) / (yb - ya);
    }
    if (n < 2) continue;
    float left = std::min(xs[0], xs[1]), right = std::max(xs[0], xs[1]);
    int xa = std::max(frame.clip.x0, int(std::ceil(left - 0.5f)));
    int xb = std::min(frame.clip.x1, int(std::ceil(right - 0.5f)));
    if (xa >= xb) continue;
    uint32_t* row = frame.row(y);
    if (!tex && flat) {  // one colour: the vector fill blends the same
      spanKernels().fill(row + xa, xb - xa, flatPixel);
      continue;
    }
    for (int x = xa; x < xb; ++x) {
      float px = x + 0.5f;
      uint32_t s;
      if (tex) {
        // Texture positions are in texels, not 0 to 1, and past the border the edge texel repeats.
        int iu = std::clamp(int(std::floor(pu.at(px, py))), 0, tex->width - 1);
        int iv = std::clamp(int(std::floor(pv.at(px, py))), 0, tex->height - 1);
        s = tex->at(iu, iv);
        if (flat) {
          if (!flatTint.identity()) s = tintPixel(s, flatTint);
        } else {
          Color c{colour[0].at(px, py), colour[1].at(px, py), colour[2].at(px, py),
                  colour[3].at(px, py)};
          s = tintPixel(s, TintFactors::from(c));
        }
      } else {
        s = flat ? flatPixel
                 : packPremultiplied({colour[0].at(px, py), colour[1].at(px, py),
                                      colour[2].at(px, py), colour[3].at(px, py)});
      }
      row[x] = blendOver(row[x], s);
    }
  }
}

}  // namespace

// A null texture means plain vertex colours, but an empty one draws nothing.
void drawTriangles(FrameView& frame, const Bitmap* texture, std::span<const RasterVertex> vertices,
                   std::span<const int> indices) {
  if (texture && texture->empty()) return;
  // One or two leftover indices are ignored, and a triple with an index out of range is dropped
  // while the rest still draw.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const RasterVertex* tri[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      int idx = indices[i + size_t(k)];
      if (idx < 0 || size_t(idx) >= vertices.size()) {
        ok = false;
        break;
      }
      tri[k] = &vertices[size_t(idx)];
    }
    if (ok) drawTriangle(frame, texture, tri);
  }
}

}  // namespace vt
