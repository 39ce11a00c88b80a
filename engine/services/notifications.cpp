/*
 * Keeps one process-wide list of waiting notifications and hands each to a replaceable backend
 * when its time comes. send() stamps an entry with an absolute ServiceClock time, and update()
 * moves the due entries out of the list and delivers them. Nothing is delivered unless update() is
 * called.
 */
#include "engine/services/notifications.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/service_clock.h"

namespace vt {

namespace {
struct NotificationState {
  std::unique_ptr<NotificationBackend> backend = std::make_unique<RecordingNotifications>();
  std::vector<LocalNotification> pending;
  int nextId = 1;
  int delivered = 0;
};
NotificationState& notificationState() {
  static NotificationState s;
  return s;
}
nlohmann::json toJson(const LocalNotification& n) {
  // inSeconds is the time left, not the stored due time: due at 130 with the clock at 100 gives
  // 30, and an entry overdue but not yet taken by update() gives 0.
  return {{"id", n.id},
          {"title", n.title},
          {"message", n.message},
          {"smallIcon", n.smallIcon},
          {"smallIconColor", n.smallIconColor},
          {"inSeconds", std::max(0.0, n.dueAt - ServiceClock::now())}};
}
}  // namespace

std::unique_ptr<NotificationBackend> Notifications::setBackend(
    std::unique_ptr<NotificationBackend> backend) {
  // The slot must never hold null, because backend() and update() dereference it unchecked.
  if (!backend) backend = std::make_unique<RecordingNotifications>();
  // After the swap the parameter holds the former backend, so its ownership passes to the caller.
  std::swap(notificationState().backend, backend);
  return backend;
}

NotificationBackend& Notifications::backend() {
  return *notificationState().backend;
}

int Notifications::send(double delaySeconds, std::string title, std::string message,
                        std::string smallIcon, std::string smallIconColor) {
  NotificationState& s = notificationState();
  // With the clock at 100, a delay of 5 is due at 105 and a delay of -5 at 100, which the next
  // update() picks up.
  LocalNotification n{s.nextId++,
                      std::move(title),
                      std::move(message),
                      std::move(smallIcon),
                      std::move(smallIconColor),
                      ServiceClock::now() + std::max(0.0, delaySeconds)};
  s.pending.push_back(std::move(n));
  return s.pending.back().id;
}

void Notifications::cancelAll() {
  notificationState().pending.clear();
}

const std::vector<LocalNotification>& Notifications::pending() {
  return notificationState().pending;
}

void Notifications::update() {
  NotificationState& s = notificationState();
  double now = ServiceClock::now();
  std::vector<LocalNotification> due;
  // Due entries leave the list before any backend runs, so a deliver() that calls send() or
  // cancelAll() cannot disturb the loop below.
  std::erase_if(s.pending, [&](LocalNotification& n) {
    if (n.dueAt > now) return false;
    due.push_back(std::move(n));
    return true;
  });
  for (const auto& n : due) {
    // Counted before the attempt: a delivery that throws is logged, still counts and is not tried
    // again.
    ++s.delivered;
    try {
      s.backend->deliver(n);
    } catch (const std::exception& e) {
      logError("notifications", "'{}' could not be shown: {}", n.title, e.what());
    }
  }
}

nlohmann::json Notifications::dump() {
  nlohmann::json pending = nlohmann::json::array();
  for (const auto& n : notificationState().pending) pending.push_back(toJson(n));
  return {{"backend", notificationState().backend->name()},
          {"pending", std::move(pending)},
          {"delivered", notificationState().delivered}};
}

int Notifications::deliveredCount() {
  return notificationState().delivered;
}

void Notifications::reset() {
  NotificationState& s = notificationState();
  s.backend = std::make_unique<RecordingNotifications>();
  s.pending.clear();
  // nextId is left as it is, so ids given out before a reset do not come back.
  s.delivered = 0;
}

}  // namespace vt
