/*
 * Links unlock markers to lock overlays through the store alone: a marker's Awake() writes its
 * lock as open, and the manager's Update() reads the three locks again each time and hides the
 * overlays of open ones.
 */
#include "src/sling_menus/world_locks.h"

#include "engine/store/store_access.h"
#include "src/core/store_keys.h"
#include "src/sling/scene_util.h"

namespace vt::sling_menus {
namespace {

void open(int lock) {
  store_keys::worldLock(lock).write(1);
  store().commit();
}

}  // namespace

void worldlockmanager::Update() {
  const ObjectRef* overlays[] = {&worldlock1, &worldlock2, &worldlock3};
  for (int lock = 1; lock <= 3; ++lock)
    if (store_keys::worldLock(lock).read() > 0) sling::setShown(*overlays[lock - 1], false);
}

void unlock30::Awake() {
  open(1);
}
void unlock60::Awake() {
  open(2);
}
void unlock90::Awake() {
  open(3);
}

}  // namespace vt::sling_menus
