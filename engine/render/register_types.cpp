/*
 * Describes the render components to the engine's type registry, so that their data and actions
 * can be reached by name. For each type a callback receives a builder and pairs strings with
 * member pointers, getters or methods. The drawable types name Renderer2D as their base and list
 * only what they add to it. One public function runs the three groups in turn and then installs
 * the sprite source for shattering. The strings are the names scene files use, so they must stay
 * as they are even when a C++ member is renamed.
 */
#include "engine/render/register_types.h"

#include "engine/core/type_builder.h"
#include "engine/render/animator.h"
#include "engine/render/animator_fields.h"
#include "engine/render/camera.h"
#include "engine/render/fragment_drawing.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/view_fill.h"

namespace vt {

namespace {

// Camera names no base here, so its own list is all that this registration gives it.
void registerCamera() {
  registerType<Camera>("Camera", [](TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("depth", &Camera::depth);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("playArea", &Camera::playArea);
    // These two are worked out by methods from the camera rather than stored, so they are offered
    // for reading only and have no member pointer to write through.
    t.readOnly<float>("viewHalfHeight", [](const Camera& c) { return c.viewHalfHeight(); });
    t.readOnly<Vec2>("viewCenter", [](const Camera& c) { return c.viewCenter(); });
  });
}

// The shared base is registered first, and the types that name it follow.
void registerRenderers() {
  // The registered name differs from the C++ one: Renderer2D is known as "Renderer". Its two
  // sorting fields are declared once here and not repeated in the types below.
  registerType<Renderer2D>("Renderer", [](TypeBuilder<Renderer2D>& t) {
    t.field("sortingLayerName", &Renderer2D::sortingLayerName);
    t.field("sortingOrder", &Renderer2D::sortingOrder);
  });
  registerType<SpriteRenderer>("SpriteRenderer", [](TypeBuilder<SpriteRenderer>& t) {
    // Ties the type to the sorting fields registered above; without this line the lists below
    // would hold no layer or order.
    t.base<Renderer2D>();
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("color", &SpriteRenderer::color);
    t.field("flipX", &SpriteRenderer::flipX);
    t.field("flipY", &SpriteRenderer::flipY);
    t.field("tileX", &SpriteRenderer::tileX);
    t.field("underlay", &SpriteRenderer::underlay);
  });
  // A string matched to the wrong member of a suitable type still compiles, so check both halves
  // of a line when adding or moving one.
  registerType<ViewFill>("ViewFill", [](TypeBuilder<ViewFill>& t) {
    t.base<Renderer2D>();
    t.field("color", &ViewFill::color);
    t.field("side", &ViewFill::side);
    t.field("sprite", &ViewFill::sprite);
  });
  registerType<LineRenderer>("LineRenderer", [](TypeBuilder<LineRenderer>& t) {
    t.base<Renderer2D>();
    t.field("positions", &LineRenderer::positions);
    t.field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.field("loop", &LineRenderer::loop);
    t.field("startWidth", &LineRenderer::startWidth);
    t.field("endWidth", &LineRenderer::endWidth);
    t.field("startColor", &LineRenderer::startColor);
    t.field("endColor", &LineRenderer::endColor);
    t.field("material", &LineRenderer::material);
    t.field("textureScale", &LineRenderer::textureScale);
    t.field("textureMode", &LineRenderer::textureMode);
  });
  registerType<TrailRenderer>("TrailRenderer", [](TypeBuilder<TrailRenderer>& t) {
    // Unlike LineRenderer, no list of positions is registered for a trail, only the settings and
    // the Clear operation.
    t.base<Renderer2D>();
    t.field("time", &TrailRenderer::time);
    t.field("startWidth", &TrailRenderer::startWidth);
    t.field("endWidth", &TrailRenderer::endWidth);
    t.field("startColor", &TrailRenderer::startColor);
    t.field("endColor", &TrailRenderer::endColor);
    t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.field("emitting", &TrailRenderer::emitting);
    t.field("material", &TrailRenderer::material);
    t.operation("Clear", &TrailRenderer::Clear);
  });
  registerType<ParticleEmitter>("ParticleEmitter", [](TypeBuilder<ParticleEmitter>& t) {
    using P = ParticleEmitter;
    t.base<Renderer2D>();
    t.field("emitting", &P::emitting);
    t.field("playOnAwake", &P::playOnAwake);
    t.field("loop", &P::loop);
    t.field("duration", &P::duration);
    t.field("rateOverTime", &P::rateOverTime);
    t.field("burstCount", &P::burstCount);
    t.field("startLifetime", &P::startLifetime);
    t.field("startSpeed", &P::startSpeed);
    t.field("speedRandomness", &P::speedRandomness);
    t.field("startSize", &P::startSize);
    t.field("endSize", &P::endSize);
    t.field("startColor", &P::startColor);
    t.field("endColor", &P::endColor);
    t.field("gravityModifier", &P::gravityModifier);
    t.field("spreadAngle", &P::spreadAngle);
    t.field("shapeRadius", &P::shapeRadius);
    t.field("maxParticles", &P::maxParticles);
    t.field("worldSpace", &P::worldSpace);
    t.field("sprite", &P::sprite);
    t.field("seed", &P::seed);
    // Operations bind a name to a method to be called, while the fields above bind a name to
    // stored data. A new setting belongs with the fields and a new action here.
    t.operation("Play", &P::Play);
    t.operation("Stop", &P::Stop);
    t.operation("Clear", &P::Clear);
    t.operation("Emit", &P::Emit);
  });
  registerType<TextMesh>("TextMesh", [](TypeBuilder<TextMesh>& t) {
    t.base<Renderer2D>();
    t.field("text", &TextMesh::text);
    t.field("fontSize", &TextMesh::fontSize);
    t.field("characterSize", &TextMesh::characterSize);
    t.field("lineSpacing", &TextMesh::lineSpacing);
    t.field("bold", &TextMesh::bold);
    t.field("color", &TextMesh::color);
    t.field("anchor", &TextMesh::anchor);
    t.field("alignment", &TextMesh::alignment);
    // Offers the component's text as its display text. The optional is always filled, so a mesh
    // with no text gives an empty string rather than no value.
    t.displayText([](const TextMesh& m) { return std::optional<std::string>(m.text); });
  });
}

// The animator draws nothing through Renderer2D here, so it names no base and has no sorting
// fields.
void registerAnimator() {
  registerType<Animator>("Animator", [](TypeBuilder<Animator>& t) {
    t.field("parameters", &Animator::parameters);
    t.field("states", &Animator::states);
    t.field("transitions", &Animator::transitions);
    t.field("defaultState", &Animator::defaultState);
    t.field("speed", &Animator::speed);
    // The registered operation names start with a capital while the C++ methods do not:
    // "SetTrigger" calls setTrigger. Changing either side's spelling to match the other would
    // alter the name that callers look up or fail to compile.
    t.operation("SetTrigger", &Animator::setTrigger);
    t.operation("ResetTrigger", &Animator::resetTrigger);
    t.operation("Play", &Animator::play);
  });
}

}  // namespace

// A new group of render types needs its call added here, as the helpers above are local to this
// source and nothing else can reach them.
void registerRenderTypes() {
  registerCamera();
  registerRenderers();
  registerAnimator();
  installShatterSpriteSource();
}

}  // namespace vt
