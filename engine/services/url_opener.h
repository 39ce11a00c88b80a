#pragma once
// Opens web and store addresses with the system's browser or store. Only http, https and the
// store-link scheme ("market:") are opened; anything else (file:, javascript:, a command) is
// refused with a log line, since the address may come from outside.

#include <functional>
#include <string>
#include <string_view>

namespace vt {

// True when `url` uses an allowed scheme and holds no control characters.
bool isOpenableUrl(std::string_view url);

// Opens `url` through the current opener; false (logged) when refused or when it fails.
bool openUrl(std::string_view url);

// Replaces the opener (tests and headless runs record instead of opening); an empty function
// restores the system opener. Returns the previous one.
using UrlOpener = std::function<bool(const std::string& url)>;
UrlOpener setUrlOpener(UrlOpener opener);

// An opener that only logs the address: headless and script runs use it, so a bot pressing a
// "rate us" button opens no browser.
UrlOpener recordingUrlOpener();

}  // namespace vt
