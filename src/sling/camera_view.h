#pragma once
// The level's orthographic main camera as the slingshot game reads it: the object tagged
// "MainCamera" (or named "Main Camera"), its orthographic size and the screen / viewport /
// world conversions. The size lives in the render layer's "Camera" component when the object
// has one; without it (headless fixtures) the size is kept here per camera object.

#include "engine/core/math.h"

namespace vt {
class GameObject;
}

namespace vt::sling::view {

// Null when the scene has no main camera.
GameObject* mainCamera();
float orthographicSize(const GameObject& camera);
void setOrthographicSize(GameObject& camera, float size);

// Forgets the sizes kept for cameras without a Camera component (a new engine reuses ids).
void forgetFallbackSizes();

// Screen pixels (origin bottom-left) of the frame the camera fills: the render layer's frame
// size, 1280 × 720 while nothing draws.
Vec2 screenSize();

// Screen pixels and the world as the window shows them: through the render camera's view,
// which holds the level's whole play area at any window shape.
Vec3 screenToWorld(const GameObject& camera, Vec3 screen);
Vec3 worldToScreen(const GameObject& camera, Vec3 world);
// Viewport points in the camera's own frame: its position, its orthographic size and the 16:9
// shape the levels were drawn for. The rules that pin objects while the zoom changes work in
// it, so a level plays the same at every window shape.
Vec3 worldToViewport(const GameObject& camera, Vec3 world);
Vec3 viewportToWorld(const GameObject& camera, Vec3 viewport);

// Same, for the current main camera; identity-like defaults without one.
float mainOrthographicSize();
Vec3 screenToWorldPoint(Vec3 screen);
Vec3 worldToScreenPoint(Vec3 world);
Vec3 worldToViewportPoint(Vec3 world);
Vec3 viewportToWorldPoint(Vec3 viewport);

}  // namespace vt::sling::view
