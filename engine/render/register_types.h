#pragma once

namespace vt {

// Registers the render components under their scene-file names (Camera, SpriteRenderer,
// LineRenderer, TrailRenderer, ParticleEmitter, TextMesh, Animator) and gives the physics
// layer's shattering the look of sprites; idempotent.
void registerRenderTypes();

}  // namespace vt
