/*
 * Simulates particles and draws each as a scaled, tinted bitmap. Play() restarts the clock and
 * emits the burst; Update() then emits what the rate has accumulated, moves the particles and
 * drops the expired ones. draw() and worldBounds() read the same list through toWorld(). All
 * randomness comes from one generator state, so the order of the draws in spawn() is part of the
 * result.
 */
#include "engine/render/particle_emitter.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/bitmap.h"
#include "engine/render/builtin_textures.h"
#include "engine/render/draw_context.h"
#include "engine/render/raster.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_catalog.h"

namespace vt {

// A xorshift step, which would stay at zero forever, so zero can mean "not seeded yet"; changing
// seed after the first draw has no effect. The top 24 bits over 2^24 fit a float exactly and stay
// below 1.
float ParticleEmitter::random01() {
  if (rng_ == 0) rng_ = 0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(seed)) * 0xBF58476D1CE4E5B9ull;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  return float(rng_ >> 40) / float(1 << 24);
}

void ParticleEmitter::Awake() {
  if (playOnAwake) Play();
}

// Particles still alive from an earlier play are kept, and the random sequence continues.
void ParticleEmitter::Play() {
  playing_ = true;
  systemTime_ = 0;
  pending_ = 0;
  Emit(burstCount);
}

void ParticleEmitter::Stop() {
  playing_ = false;
}

void ParticleEmitter::Clear() {
  particles_.clear();
}

// Particles beyond maxParticles are dropped, not queued for later.
void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) spawn();
}

Vec2 ParticleEmitter::toWorld(Vec2 p) const {
  return worldSpace ? p : transform().transformPoint(p).xy();
}

void ParticleEmitter::spawn() {
  // A spreadAngle of 90 gives angles from -45 to 45 degrees.
  float angle = (random01() - 0.5f) * spreadAngle * kDeg2Rad;
  Vec2 dir{-std::sin(angle), std::cos(angle)};  // around local up
  float speed = startSpeed * (1 - speedRandomness * random01());
  // The square root spreads starts evenly over the disc's area; without it they would crowd the
  // centre.
  float r = shapeRadius * std::sqrt(random01());
  float a = random01() * 2 * kPi;
  Vec2 offset{r * std::cos(a), r * std::sin(a)};
  Particle p;
  if (worldSpace) {
    p.position = transform().position().xy() + offset;
    p.velocity = transform().transformDirection(dir).xy().normalized() * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  // draw() divides by the lifetime, so it must stay above zero.
  p.lifetime = std::max(1e-3f, startLifetime);
  particles_.push_back(p);
}

void ParticleEmitter::Update() {
  float dt = Time::deltaTime();
  if (dt <= 0) return;
  if (playing_) {
    systemTime_ += dt;
    if (!loop && systemTime_ > duration) playing_ = false;
    if (playing_ && emitting) {
      // The fraction carries over between frames: rate 10 at 0.016 s adds 0.16, so the seventh
      // frame emits one particle and keeps 0.12.
      pending_ += rateOverTime * dt;
      int n = int(pending_);
      pending_ -= float(n);
      Emit(n);
    }
  }
  Vec2 gravity{0, -9.81f * gravityModifier};
  for (Particle& p : particles_) {
    // Velocity goes first, so the move already uses this frame's gravity.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

bool ParticleEmitter::worldBounds(Vec2& min, Vec2& max) const {
  min = max = transform().position().xy();
  for (const Particle& p : particles_) {
    Vec2 w = toWorld(p.position);
    min = {std::min(min.x, w.x), std::min(min.y, w.y)};
    max = {std::max(max.x, w.x), std::max(max.y, w.y)};
  }
  float pad = std::max(startSize, endSize);
  min -= Vec2{pad, pad};
  max += Vec2{pad, pad};
  return true;
}

void ParticleEmitter::draw(DrawContext& ctx) {
  const SpriteInfo* info = sprite.valid() ? ctx.catalog.find(sprite.name) : nullptr;
  for (const Particle& p : particles_) {
    float life = p.age / p.lifetime;
    float sizePx = mathf::lerp(startSize, endSize, life) * ctx.pixelsPerUnit;
    if (sizePx < 0.5f) continue;
    const Bitmap* bitmap = nullptr;
    if (info)
      bitmap = ctx.sprites.get(*info, sizePx / std::max(info->size.x, info->size.y), false).bitmap;
    if (!bitmap) bitmap = &softDot(int(std::ceil(sizePx)));
    Vec2 c = ctx.worldToFrame.apply(toWorld(p.position));
    // Measured from the bitmap actually returned, so its longer side spans sizePx whatever size
    // was rasterised.
    float s = sizePx / float(std::max(bitmap->width, bitmap->height));
    // Applied right to left: centre the bitmap on the origin, scale it, then move it to c.
    Affine2 m = Affine2::translation(c) * Affine2::scaling({s, s}) *
                Affine2::translation({-bitmap->width / 2.0f, -bitmap->height / 2.0f});
    ctx.draw.bitmap(*bitmap, {0, 0, bitmap->width, bitmap->height}, m,
                    lerp(startColor, endColor, life));
  }
}

}  // namespace vt
