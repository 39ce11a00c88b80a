/*
 * Passes a text to share to the current backend, which is a recording one until another is set.
 * The clipboard backend joins subject and body into one line and confirms with a toast.
 */
#include "engine/services/share.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/services/toast.h"

namespace vt {

std::string ClipboardShare::clipboardText(const std::string& subject, const std::string& body) {
  return subject + " \u2014 " + body;
}

void ClipboardShare::shareText(const std::string& subject, const std::string& body) {
  // SDL returns 0 on success. On failure the toast is skipped, so it does not announce a copy that
  // was not made.
  if (SDL_SetClipboardText(clipboardText(subject, body).c_str()) != 0) {
    logError("services", "cannot put the link on the clipboard: {}", SDL_GetError());
    return;
  }
  ToastMessage::show(std::string(kToastText));
}

namespace {
std::unique_ptr<ShareBackend>& currentShare() {
  static std::unique_ptr<ShareBackend> b = std::make_unique<RecordingShare>();
  return b;
}
}  // namespace

std::unique_ptr<ShareBackend> Share::setBackend(std::unique_ptr<ShareBackend> backend) {
  // text() and backend() dereference the slot unchecked, so null is replaced before the swap.
  if (!backend) backend = std::make_unique<RecordingShare>();
  std::swap(currentShare(), backend);
  return backend;
}

ShareBackend& Share::backend() {
  return *currentShare();
}

void Share::text(const std::string& subject, const std::string& body) {
  // An exception from a backend ends here as a log line and does not reach the code that asked to
  // share.
  try {
    currentShare()->shareText(subject, body);
  } catch (const std::exception& e) {
    logError("services", "sharing failed: {}", e.what());
  }
}

}  // namespace vt
