#pragma once
// A small particle system: particles leave the object in a cone around its up direction,
// fly under gravity for their lifetime, and change size and colour over life. Emission runs
// at `rateOverTime` while playing and `emitting` (the emission switch); emit(n) adds particles
// at once whatever the switch says. Random spread comes from a seeded generator, so a run is
// the same every time.

#include <cstdint>
#include <vector>

#include "engine/render/renderer2d.h"
#include "engine/render/sprite.h"

namespace vt {

class ParticleEmitter : public Renderer2D {
 public:
  bool emitting = true;
  bool playOnAwake = true;
  bool loop = true;
  float duration = 5;  // seconds of emission per play when not looping
  float rateOverTime = 10;
  int burstCount = 0;  // particles emitted at once when play starts
  float startLifetime = 1;
  float startSpeed = 2;
  float speedRandomness = 0;  // 0..1: speeds spread down to (1 - this) × startSpeed
  float startSize = 0.2f;
  float endSize = 0.2f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float gravityModifier = 0;  // × 9.81 units/s² downwards
  float spreadAngle = 360;    // degrees of the cone around the object's up direction
  float shapeRadius = 0;      // particles start within this distance of the object
  int maxParticles = 1000;
  bool worldSpace = true;  // false: particles move with the object
  Sprite sprite;           // none: a soft white dot
  int seed = 1;

  void Play();
  void Stop();  // no more emission; living particles finish their lives
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting; }
  int particleCount() const { return int(particles_.size()); }

  void Awake() override;
  void Update() override;
  void draw(DrawContext& context) override;
  bool worldBounds(Vec2& min, Vec2& max) const override;

 private:
  struct Particle {
    Vec2 position;  // world, or local when !worldSpace
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
  };
  float random01();
  void spawn();
  Vec2 toWorld(Vec2 p) const;

  std::vector<Particle> particles_;
  bool playing_ = false;
  float systemTime_ = 0;
  float pending_ = 0;
  uint64_t rng_ = 0;
};

}  // namespace vt
