/*
 * Filters an address by scheme and characters, then hands it to one process-wide opener function.
 * While that function is empty, SDL opens the link; setUrlOpener() swaps in another, such as the
 * logging one. The filter in openUrl() runs before either, so a replacement sees only accepted
 * addresses.
 */
#include "engine/services/url_opener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/printable.h"

namespace vt {

namespace {

UrlOpener& opener() {
  static UrlOpener current;
  return current;
}

bool systemOpen(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  logError("services", "cannot open {}: {}", printable(url), SDL_GetError());
  return false;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for the negative values a
  // signed char gives for bytes above 0x7f.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  std::string l = lower(url);
  auto hasRest = [&](std::string_view prefix) {
    return l.starts_with(prefix) && l.size() > prefix.size();
  };
  return hasRest("https://") || hasRest("http://") || hasRest("market://");
}

bool openUrl(std::string_view url) {
  if (!isOpenableUrl(url)) {
    logWarning("services", "refused to open '{}': only http, https and market links open",
               printable(url));
    return false;
  }
  std::string u(url);
  return opener() ? opener()(u) : systemOpen(u);
}

UrlOpener recordingUrlOpener() {
  return [](const std::string& url) {
    logInfo("services", "would open '{}' (links are not opened in headless and script runs)",
            printable(url));
    return true;
  };
}

UrlOpener setUrlOpener(UrlOpener next) {
  UrlOpener previous = std::move(opener());
  opener() = std::move(next);
  return previous;
}

}  // namespace vt
