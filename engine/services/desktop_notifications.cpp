#include "engine/services/desktop_notifications.h"

#include <libnotify/notify.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

namespace vt {

namespace {

// Names from the freedesktop icon theme for the small-icon kinds the game asks for.
const char* themeIcon(const std::string& kind) {
  if (kind == "heart") return "emblem-favorite";
  return "dialog-information";
}

void show(const std::string& appName, const LocalNotification& n) {
  if (!notify_is_initted() && !notify_init(appName.c_str())) {
    logError("notifications", "the desktop notification service cannot be reached");
    return;
  }
  NotifyNotification* note =
      notify_notification_new(n.title.c_str(), n.message.c_str(), themeIcon(n.smallIcon));
  GError* error = nullptr;
  if (!notify_notification_show(note, &error)) {
    logError("notifications", "'{}' could not be shown: {}", n.title,
             error ? error->message : "no reason given");
    if (error) g_error_free(error);
  }
  g_object_unref(G_OBJECT(note));
}

}  // namespace

struct DesktopNotifications::Worker {
  std::string appName;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<LocalNotification> queue;
  bool stop = false;
  std::thread thread;

  void run() {
    for (;;) {
      LocalNotification n;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stop || !queue.empty(); });
        if (queue.empty()) return;
        n = std::move(queue.front());
        queue.pop_front();
      }
      show(appName, n);
    }
  }
};

DesktopNotifications::DesktopNotifications(std::string appName)
    : worker_(std::make_unique<Worker>()) {
  worker_->appName = std::move(appName);
  worker_->thread = std::thread([w = worker_.get()] { w->run(); });
}

DesktopNotifications::~DesktopNotifications() {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->stop = true;
  }
  worker_->wake.notify_one();
  worker_->thread.join();  // what was queued is still shown
  if (notify_is_initted()) notify_uninit();
}

void DesktopNotifications::deliver(const LocalNotification& notification) {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->queue.push_back(notification);
  }
  worker_->wake.notify_one();
}

}  // namespace vt
