#include "engine/services/desktop_notifications.h"

#include <libnotify/notify.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/shared_library.h"

namespace vt {

namespace {

// Names from the freedesktop icon theme for the small-icon kinds the game asks for.
const char* themeIcon(const std::string& kind) {
  if (kind == "heart") return "emblem-favorite";
  return "dialog-information";
}

// The libnotify calls, bound on the worker when the first notification is shown rather than
// at every start (the library brings the GLib stack with it).
struct NotifyApi {
  decltype(&notify_init) init;
  decltype(&notify_is_initted) isInitted;
  decltype(&notify_uninit) uninit;
  decltype(&notify_notification_new) notificationNew;
  decltype(&notify_notification_show) notificationShow;
  decltype(&g_error_free) errorFree;
  decltype(&g_object_unref) objectUnref;
};

std::atomic<bool> g_notifyAsked{false};

// Once per process; null (said once) when the library cannot be used.
const NotifyApi* notifyApi() {
  g_notifyAsked = true;
  static const NotifyApi* loaded = [] {
    static SharedLibrary library;
    static NotifyApi api;
    std::string e;
    bool ok = library.open("libnotify.so.4", e) && library.bind(api.init, "notify_init", e) &&
              library.bind(api.isInitted, "notify_is_initted", e) &&
              library.bind(api.uninit, "notify_uninit", e) &&
              library.bind(api.notificationNew, "notify_notification_new", e) &&
              library.bind(api.notificationShow, "notify_notification_show", e) &&
              library.bind(api.errorFree, "g_error_free", e) &&
              library.bind(api.objectUnref, "g_object_unref", e);
    if (!ok) logError("notifications", "{}; notifications are not shown", e);
    return ok ? &api : nullptr;
  }();
  return loaded;
}

void show(const std::string& appName, const LocalNotification& n) {
  const NotifyApi* notify = notifyApi();
  if (!notify) return;
  if (!notify->isInitted() && !notify->init(appName.c_str())) {
    logError("notifications", "the desktop notification service cannot be reached");
    return;
  }
  NotifyNotification* note =
      notify->notificationNew(n.title.c_str(), n.message.c_str(), themeIcon(n.smallIcon));
  GError* error = nullptr;
  if (!notify->notificationShow(note, &error)) {
    logError("notifications", "'{}' could not be shown: {}", n.title,
             error ? error->message : "no reason given");
    if (error) notify->errorFree(error);
  }
  notify->objectUnref(note);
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
  // Only a run that showed something has the library loaded.
  if (const NotifyApi* notify = g_notifyAsked ? notifyApi() : nullptr;
      notify && notify->isInitted())
    notify->uninit();
}

void DesktopNotifications::deliver(const LocalNotification& notification) {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->queue.push_back(notification);
  }
  worker_->wake.notify_one();
}

}  // namespace vt
