/*
 * Strokes the shapes the current physics world reports, and does nothing without a world or with
 * its debug switch off. Each shape becomes a list of world points with a colour chosen by
 * category. outline() maps those points to the frame and strokes them without a texture.
 */
#include "engine/render/physics_overlay.h"

#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/render/draw_context.h"
#include "engine/render/stroke.h"

namespace vt {

namespace {

Color colourOf(DebugShape::Category category) {
  switch (category) {
    case DebugShape::Category::Static:
      return {0.75f, 0.75f, 0.75f, 0.9f};
    case DebugShape::Category::Kinematic:
      return {0.35f, 0.6f, 1.0f, 0.9f};
    case DebugShape::Category::Dynamic:
      return {0.3f, 1.0f, 0.4f, 0.9f};
    case DebugShape::Category::Sleeping:
      return {0.2f, 0.55f, 0.25f, 0.9f};
    case DebugShape::Category::Trigger:
      return {1.0f, 0.9f, 0.2f, 0.9f};
    case DebugShape::Category::Joint:
      return {1.0f, 0.3f, 0.3f, 0.9f};
  }
  return Color::white();
}

// The width is in frame pixels and is not multiplied by pixelsPerUnit, so outlines stay two pixels
// wide at any zoom. Fewer than two points draw nothing.
void outline(DrawContext& ctx, const std::vector<Vec2>& worldPoints, bool closed, Color colour) {
  std::vector<StrokePoint> points;
  for (Vec2 p : worldPoints) points.push_back({ctx.worldToFrame.apply(p), 2.0f, colour, 0});
  // Repeating the first point closes the shape: a triangle is stroked through four points.
  if (closed && !worldPoints.empty()) points.push_back(points.front());
  if (points.size() >= 2) drawStroke(ctx.draw, points, nullptr);
}

}  // namespace

void drawPhysicsOverlay(DrawContext& ctx) {
  PhysicsWorld* physics = PhysicsWorld::current();
  if (!physics || !physics->debugDraw) return;
  for (const DebugShape& shape : physics->debugShapes()) {
    Color colour = colourOf(shape.category);
    switch (shape.kind) {
      case DebugShape::Kind::Circle: {
        std::vector<Vec2> ring;
        // Steps of 15 degrees keep the ring's edges within one percent of the radius from the true
        // circle.
        constexpr int kSides = 24;
        for (int i = 0; i < kSides; ++i) {
          float a = 2 * kPi * float(i) / kSides;
          ring.push_back(shape.center + Vec2{std::cos(a), std::sin(a)} * shape.radius);
        }
        outline(ctx, ring, true, colour);
        // A spoke from the centre along world +x shows the centre and the radius.
        outline(ctx, {shape.center, shape.center + Vec2{shape.radius, 0}}, false, colour);
        break;
      }
      case DebugShape::Kind::Polygon:
        outline(ctx, shape.points, true, colour);
        break;
      case DebugShape::Kind::Segment:
        outline(ctx, shape.points, false, colour);
        break;
    }
  }
}

}  // namespace vt
