#pragma once
// Notifications through the desktop's notification service (libnotify over D-Bus). Showing
// goes through a worker thread, since a slow or missing notification daemon can take seconds
// to answer; failures are logged, never raised.

#include <memory>

#include "engine/services/notifications.h"

namespace vt {

class DesktopNotifications : public NotificationBackend {
 public:
  explicit DesktopNotifications(std::string appName);
  ~DesktopNotifications() override;
  std::string_view name() const override { return "desktop"; }
  void deliver(const LocalNotification& notification) override;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace vt
