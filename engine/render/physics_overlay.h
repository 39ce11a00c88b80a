#pragma once
// Outlines of every collider and joint over the world, when the physics debug switch is on:
// grey static, blue kinematic, green dynamic, dim green sleeping, yellow triggers, red joints.

namespace vt {

struct DrawContext;

// Draws the current physics world's shapes if `PhysicsWorld::debugDraw` is on.
void drawPhysicsOverlay(DrawContext& context);

}  // namespace vt
