/*
 * Replaces pending notifications with one fresh reminder on pause; the cancel must precede the
 * send.
 */
#include "src/ads/notify.h"

#include "engine/services/notifications.h"

namespace vt::ads {

void Notify::OnApplicationPause(bool paused) {
  Notifications::cancelAll();
  if (paused) Notifications::send(kReminderDelaySeconds, title, content, "heart", "#ff0000");
}

}  // namespace vt::ads
