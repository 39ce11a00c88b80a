/*
 * Hides the pieces under this object at start and reveals them one by one from a coroutine.
 * Start() has to fill `objs` before BuildIt() runs, since the coroutine works on a copy of that
 * list.
 */
#include "src/sling/controls/level_buildup.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "src/core/global.h"

namespace vt::sling {
namespace {

void collect(GameObject& node, std::vector<ObjectRef>& out) {
  out.emplace_back(&node);
  for (Transform* child : node.transform().children()) collect(child->gameObject(), out);
}

}  // namespace

void LevelBuildup::Start() {
  Instance = this;
  built = false;
  objs.clear();
  collect(gameObject(), objs);
  for (size_t i = 1; i < objs.size(); ++i)
    if (GameObject* o = objs[i].get()) o->setActive(false);
  // On level 1 before the tutorial is done nothing starts here; the tutorial's done button starts
  // BuildIt() instead.
  if (Global::tutorialDisplaye || Global::currentLevel > 1) startCoroutine(BuildIt());
}

Co LevelBuildup::BuildIt() {
  // A copy: pieces destroyed while the sequence runs are skipped.
  std::vector<ObjectRef> pieces = objs;
  for (size_t i = 0; i < pieces.size(); ++i) {
    GameObject* piece = pieces[i].get();
    if (piece) {
      piece->setActive(true);
      if (i > 0 && effect.valid()) {
        Placement at;
        at.position = piece->transform().position();
        if (GameObject* copy = instantiate(effect, at)) destroy(copy, kEffectSeconds);
      }
    }
    // The wait also runs for destroyed pieces, so entry i keeps its time: entry 5 appears after
    // about 1 s.
    co_await WaitForSeconds{kStepSeconds};
  }
  built = true;
}

}  // namespace vt::sling
