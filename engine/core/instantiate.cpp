/*
 * Makes live copies of scene objects and prefabs. Both overloads build their template as staged
 * objects in the current engine's world, an object by way of its JSON and a prefab by its name.
 * Both end in place(), which names and positions the first root and then commits all roots. The
 * result is null without a current engine, for a destroyed object or an unset prefab name, and
 * after a failed build.
 */
#include "engine/core/instantiate.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace vt {

namespace {

GameObject* place(World& world, BuildResult& built, const std::string& name,
                  const Placement& placement) {
  GameObject* root = built.roots.front();
  root->setName(name + "(Clone)");
  Transform& t = root->transform();
  // Placed before it goes live, so Awake already sees where it is.
  if (placement.parent) t.setParent(&placement.parent->transform(), placement.position.has_value());
  if (placement.position) t.setPosition(*placement.position);
  if (placement.rotation) t.setRotation(*placement.rotation);
  world.commitStaged(built.roots);
  // The answer is what the world holds under this id after the commit, not the staging pointer.
  return world.object(root->id());
}

}  // namespace

GameObject* instantiate(const GameObject& original, const Placement& placement) {
  Engine* engine = Engine::current();
  if (!engine || original.isDestroyed()) return nullptr;
  nlohmann::json copy = serializeObject(original);
  // Without a placement the copy stands where the original stands in the world.
  Placement where = placement;
  // With a parent given, an unset position or rotation stays unset, so place() leaves that part as
  // built.
  if (!where.position && !where.parent) where.position = original.transform().position();
  if (!where.rotation && !where.parent) where.rotation = original.transform().rotation();
  BuildResult built = buildObject(engine->world(), copy, "copy of '" + original.name() + "'",
                                  engine->scenes().prefabs());
  if (!built.ok()) {
    logError("instantiate", "{}", built.error);
    return nullptr;
  }
  return place(engine->world(), built, original.name(), where);
}

GameObject* instantiate(const PrefabRef& prefab, const Placement& placement) {
  Engine* engine = Engine::current();
  if (!engine || !prefab.valid()) return nullptr;
  BuildResult built = buildPrefab(engine->world(), prefab.name, "prefab '" + prefab.name + "'",
                                  engine->scenes().prefabs());
  if (!built.ok()) {
    logError("instantiate", "{}", built.error);
    return nullptr;
  }
  return place(engine->world(), built, built.roots.front()->name(), placement);
}

}  // namespace vt
