/*
 * Keeps a level supplied with helper bows by checking each frame whether the ones it made still
 * exist. Start makes the first set; later a missing one leads to a delayed call by name, which
 * checks again before it makes anything. Position, turn and parent come from the level tables at
 * the moment a helper is made.
 */
#include "src/rope/level_objects/helper_spawners.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer2d.h"
#include "src/rope/level_objects/level_rules.h"
#include "src/rope/levels_handler.h"

namespace vt::rope {

namespace {
constexpr float kRespawnDelay = 0.5f;

bool hasTwoHelpers(int level) {
  return level_objects::secondHelperPlacement(level).has_value();
}

// A helper made at the spawner, in front of the level.
GameObject* spawnAt(const PrefabRef& helper, const Transform& spawner) {
  GameObject* made = instantiate(helper, spawner.position(), spawner.localRotation(), nullptr);
  if (!made) return nullptr;
  // The layer is set on the new object itself, so the template's own layer doesn't matter; a
  // helper without a renderer is left as it is.
  if (auto* look = made->getComponent<Renderer2D>()) look->sortingLayerName = "Foreground";
  return made;
}

// Scene position and turn first, then the level object as parent (the scene position kept);
// without that level object the helper stays where it is, unparented.
void place(GameObject& helper, const level_objects::HelperPlacement& at) {
  if (at.activate) helper.setActive(true);
  helper.transform().setPosition(at.position);
  // The turn is added to the spawner's rotation that the helper was made with, and doesn't replace
  // it.
  helper.transform().rotate({0, 0, at.turn});
  if (GameObject* level = find(at.parent)) helper.transform().setParent(&level->transform(), true);
}
}  // namespace

// --- ArrowHelpInstance ----------------------------------------------------------------------

void ArrowHelpInstance::Start() {
  int level = LevelsHandler_Gibbet::level;
  obj = spawnAt(ArrowHelper, transform());
  if (obj) place(*obj, level_objects::firstHelperPlacement(level));
  if (auto second = level_objects::secondHelperPlacement(level)) {
    obj2 = spawnAt(ArrowHelper, transform());
    if (obj2) place(*obj2, *second);
  }
}

void ArrowHelpInstance::Update() {
  if (!obj) invoke("NewArrowHelper", kRespawnDelay);
  // obj2 stays empty at levels with one helper, so without the level check a request would be
  // queued there each frame.
  if (!obj2 && hasTwoHelpers(LevelsHandler_Gibbet::level)) invoke("NewArrowHelper", kRespawnDelay);
}

void ArrowHelpInstance::NewArrowHelper() {
  int level = LevelsHandler_Gibbet::level;
  // Each slot is checked on its own: a request queued for one helper also restores the other if
  // that is gone by then, and leaves a living one alone.
  if (!obj) {
    obj = spawnAt(ArrowHelper, transform());
    if (obj) place(*obj, level_objects::firstHelperPlacement(level));
  }
  if (auto second = level_objects::secondHelperPlacement(level); second && !obj2) {
    obj2 = spawnAt(ArrowHelper, transform());
    if (obj2) place(*obj2, *second);
  }
}

// --- ArrowHelpInstance2 ---------------------------------------------------------------------

void ArrowHelpInstance2::Start() {
  NewArrowHelper2();
}

void ArrowHelpInstance2::Update() {
  if (!obj) invoke("NewArrowHelper2", kRespawnDelay);
}

void ArrowHelpInstance2::NewArrowHelper2() {
  // Update queues a request each frame during the delay, so this stops the later ones from adding
  // more helpers.
  if (obj) return;
  obj = spawnAt(ArrowHelper2, transform());
  if (!obj) return;
  // At a level without a row the helper keeps the spawner's position and rotation, has no parent,
  // and stays as active as its template made it.
  if (auto at = level_objects::doubleHelperPlacement(LevelsHandler_Gibbet::level)) place(*obj, *at);
}

// --- arrowhelperactivateontrigger -----------------------------------------------------------

void arrowhelperactivateontrigger::OnTriggerEnter2D(Collider2D&) {
  // Whatever enters sets this off, not just arrows; an empty reference is skipped.
  if (a1) a1->setActive(true);
  if (a2) a2->setActive(true);
}

}  // namespace vt::rope
