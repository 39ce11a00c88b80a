/*
 * Passes engine callbacks on to the shared store; a resume (paused false) does nothing here.
 */
#include "app/store_system.h"

#include "engine/store/store_access.h"

namespace vt::app {

void StoreSystem::onFrameEnd(Engine&) {
  store().commit();
}

void StoreSystem::onApplicationPause(Engine&, bool paused) {
  if (paused) store().flush();
}

void StoreSystem::onQuit(Engine&) {
  store().flush();
}

}  // namespace vt::app
