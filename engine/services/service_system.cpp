/*
 * Advances the HTTP requests and then delivers due notifications on each engine update.
 */
#include "engine/services/service_system.h"

#include "engine/services/http_client.h"
#include "engine/services/notifications.h"

namespace vt {

void ServiceSystem::onUpdate(Engine&) {
  // Polled first, so a notification sent without delay by an HTTP callback can go out in the same
  // update.
  Http::poll();
  Notifications::update();
}

}  // namespace vt
