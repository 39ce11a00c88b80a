/*
 * Breaks an object into separate physics pieces. The look of the target is settled first, then the
 * unit square is cut into polygons in UV space, and each polygon is mapped into the target's
 * scaled local space and becomes a child of one new root, with its own body and collider. The
 * target is destroyed last, since the pieces take their velocity from its body. The returned group
 * refers to the root, through which the pieces are listed and deleted.
 */
#include "engine/physics/sprite_shatter.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/detail/convex_polygon.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/polygon_cutter.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shatter_fragment.h"

namespace vt {

namespace {

// A function-local static is built on first use, so a source can be installed even during static
// initialisation.
ShatterSpriteSource& spriteSource() {
  static ShatterSpriteSource source;
  return source;
}

// Without a sprite, the target's collider tells the size and where the origin sits in it.
ShatterSprite spriteFromCollider(const GameObject& target) {
  // Starts as a 1 by 1 sprite with a centred pivot, which is the result when there is no collider
  // or its bounds are flat.
  ShatterSprite s;
  auto fit = [&](Vec2 lo, Vec2 hi) {
    Vec2 size = hi - lo;
    // Written as a negated test so that NaN sizes are rejected too, before the divisions below.
    if (!(size.x > 0) || !(size.y > 0)) return;
    s.size = size;
    // The pivot is where the local origin falls within the bounds. For lo (-1, 0) and hi (1, 4)
    // the size is (2, 4) and the pivot (0.5, 0). An offset collider can put it outside 0..1.
    s.pivot = {-lo.x / size.x, -lo.y / size.y};
  };
  // The first kind found decides alone; bounds of several colliders are not merged.
  if (auto* box = target.getComponent<BoxCollider2D>()) {
    Vec2 h = box->size() * 0.5f;
    fit(box->offset() - h, box->offset() + h);
  } else if (auto* circle = target.getComponent<CircleCollider2D>()) {
    Vec2 r{circle->radius(), circle->radius()};
    fit(circle->offset() - r, circle->offset() + r);
  } else if (auto* polygon = target.getComponent<PolygonCollider2D>();
             polygon && !polygon->points().empty()) {
    Vec2 lo = polygon->points()[0], hi = lo;
    for (Vec2 p : polygon->points()) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    fit(lo + polygon->offset(), hi + polygon->offset());
  }
  return s;
}

ShatterSprite spriteOf(const GameObject& target, const ShatterOptions& options) {
  if (options.sprite) return *options.sprite;
  if (spriteSource())
    if (std::optional<ShatterSprite> s = spriteSource()(target)) return *s;
  return spriteFromCollider(target);
}

uint32_t seedFor(const GameObject& target, uint32_t seed) {
  if (seed) return seed;
  // Index and generation both enter, so an object reusing an old index normally breaks
  // differently.
  return 0x9E3779B9u ^ (target.id().index * 2654435761u) ^ (target.id().generation << 16);
}

}  // namespace

void setShatterSpriteSource(ShatterSpriteSource source) {
  spriteSource() = std::move(source);
}

std::vector<GameObject*> FragmentGroup::fragments() const {
  std::vector<GameObject*> out;
  // Destroyed children can still hang under the root until the end of the frame, so they are
  // filtered out.
  if (GameObject* root = root_.get())
    for (Transform* child : root->transform().children())
      if (!child->gameObject().isDestroyed()) out.push_back(&child->gameObject());
  return out;
}

void FragmentGroup::deleteFragments() {
  if (GameObject* root = root_.get()) root->world().destroy(*root);
  root_ = nullptr;
}

FragmentGroup shatter(GameObject& target, int pieces, const std::string& fragmentTag,
                      const ShatterOptions& options) {
  if (target.isDestroyed()) return {};
  World& world = target.world();
  ShatterSprite look = spriteOf(target, options);
  Transform& tt = target.transform();
  Vec3 origin = tt.position();
  Quat rotation = tt.rotation();
  Vec3 scale = tt.lossyScale();
  Rigidbody2D* body = target.getComponent<Rigidbody2D>();
  float totalMass = options.mass > 0 ? options.mass : (body ? body->mass() : 1.0f);
  float gravityScale = options.gravityScale;
  int layer = options.layer >= 0 ? options.layer : target.layer();
  // Cuts, speeds and spins draw from this one generator, so adding or reordering draws changes the
  // outcome for a given seed.
  std::mt19937 rng(seedFor(target, options.seed));
  std::uniform_real_distribution<float> share(0.5f, 1.0f), spin(-1.0f, 1.0f);

  // UV space -> the target's local space in world units (its scale applied, mirroring kept).
  auto toLocal = [&](Vec2 uv) {
    // With pivot (0.5, 0.5), size (2, 4) and scale (-1, 1), uv (1, 1) maps to (-1, 2).
    return Vec2{(uv.x - look.pivot.x) * look.size.x * scale.x,
                (uv.y - look.pivot.y) * look.size.y * scale.y};
  };
  std::vector<Polygon2D> cuts = cutUnitSquare(pieces, rng);
  Vec2 middle = toLocal({0.5f, 0.5f});

  GameObject& root = world.createObject(target.name() + " fragments");
  int index = 0;
  for (const Polygon2D& uv : cuts) {
    Polygon2D local;
    for (Vec2 p : uv) local.push_back(toLocal(p));
    // A mirroring scale reverses the winding and with it the area's sign, hence the absolute
    // value.
    float area = std::fabs(physics_detail::polygonArea(local));
    Vec2 centre = physics_detail::polygonCentroid(local);
    // Corners become relative to the centroid, which serves as the piece's origin; the position
    // below adds it back.
    for (Vec2& p : local) p -= centre;
    // A skipped piece takes no index and makes no random draws, and its share of the mass is not
    // handed to the others.
    if (physics_detail::usableConvexPolygon(local).empty()) continue;  // too small to simulate

    GameObject& piece =
        world.createObject(target.name() + " fragment " + std::to_string(index++), &root);
    piece.setActive(false);  // configured first, so the body starts complete
    piece.setTag(fragmentTag);
    piece.setLayer(layer);
    // Scale is already contained in centre, so just the rotation is applied.
    Vec3 position = origin + rotation.rotate(Vec3(centre));
    piece.transform().setPosition(position);
    piece.transform().setRotation(rotation);

    auto& fragment = piece.addComponent<ShatterFragment>();
    fragment.sprite = look.sprite;
    fragment.tint = look.tint;
    fragment.uvPolygon = uv;
    fragment.localPolygon = local;
    fragment.sortingLayer = look.sortingLayer;
    fragment.sortingOrder = look.sortingOrder;
    fragment.sourceName = target.name();

    Vec2 outward = rotation.rotate(Vec3(centre - middle)).xy().normalized();
    // Sampled at the piece's own position, so a spinning target throws its outer pieces faster.
    Vec2 inherited = body ? body->getPointVelocity(position.xy()) : Vec2{};
    float inheritedSpin = body ? body->angularVelocity() : 0.0f;
    auto& rb = piece.addComponent<Rigidbody2D>();
    float totalArea = std::fabs(look.size.x * scale.x * look.size.y * scale.y);
    // Mass follows area: with total mass 4 and total area 2, a piece of area 0.5 weighs 1.
    rb.setMass(totalArea > 0 ? totalMass * area / totalArea : totalMass / float(cuts.size()));
    rb.setGravityScale(gravityScale);
    // The piece is inactive and has no body yet, so both velocities wait in the component until
    // setActive(true) below.
    rb.setVelocity(inherited + outward * (options.spreadSpeed * share(rng)));
    rb.setAngularVelocity(inheritedSpin + options.spinSpeed * spin(rng));
    piece.addComponent<PolygonCollider2D>().setPoints(local);
    piece.setActive(true);
  }
  world.destroy(target);
  return FragmentGroup(root);
}

void SpriteShatter::explode() {
  if (exploded_ || isDestroyed()) return;
  // Set before shattering, so a repeated call can't make a second set of fragments.
  exploded_ = true;
  ShatterOptions options;
  options.spreadSpeed = spreadSpeed;
  options.spinSpeed = spinSpeed;
  options.gravityScale = fragmentGravityScale;
  options.layer = fragmentLayer;
  // Zero still means a seed derived from the id; negative values wrap to large nonzero seeds.
  options.seed = uint32_t(seed);
  // The group is stored after the owner was destroyed, which relies on objects being freed later,
  // at the end of the frame.
  group_ = shatter(gameObject(), pieces, fragmentTag, options);
}

void SpriteShatter::deleteFragments() {
  group_.deleteFragments();
}

}  // namespace vt
