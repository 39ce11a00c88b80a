#pragma once
// Local notifications of the app: send one after a delay, cancel every pending one. The
// running app holds the pending list (so cancel-all always works) and hands a notification to
// the backend when its time comes on the ServiceClock: the desktop notification service, or
// a record for tests and the driver.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct LocalNotification {
  int id = 0;
  std::string title;
  std::string message;
  std::string smallIcon = "heart";         // the kind of small icon
  std::string smallIconColor = "#ff0000";  // its colour
  double dueAt = 0;                        // ServiceClock seconds
};

class NotificationBackend {
 public:
  virtual ~NotificationBackend() = default;
  virtual std::string_view name() const = 0;
  // Shows it now; must not block the frame for long.
  virtual void deliver(const LocalNotification& notification) = 0;
};

// Remembers what was delivered (tests, the driver's dump).
class RecordingNotifications : public NotificationBackend {
 public:
  std::string_view name() const override { return "test"; }
  void deliver(const LocalNotification& n) override { delivered.push_back(n); }
  std::vector<LocalNotification> delivered;
};

class Notifications {
 public:
  // Null: a recording backend.
  static std::unique_ptr<NotificationBackend> setBackend(std::unique_ptr<NotificationBackend> b);
  static NotificationBackend& backend();

  // Schedules one notification `delaySeconds` from now; returns its id. A delay below zero
  // counts as zero; the texts are kept as given.
  static int send(double delaySeconds, std::string title, std::string message,
                  std::string smallIcon = "heart", std::string smallIconColor = "#ff0000");
  // Removes every pending notification of the app.
  static void cancelAll();
  static const std::vector<LocalNotification>& pending();
  // Delivers those whose time has come (once a frame, and after the clock is advanced).
  static void update();
  // The pending list and the deliveries counted so far.
  static nlohmann::json dump();
  static int deliveredCount();
  // Empty list, recording backend, count 0 (tests).
  static void reset();
};

}  // namespace vt
