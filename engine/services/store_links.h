#pragma once
// Store page links ("market://details?id=ID"). There is no store app on the desktop, so such
// a link opens the web store page configured for ID, through the URL opener; an ID without a
// configured page (or a page that is not https) is refused with a log line, since links may
// come from outside.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

class StoreLinks {
 public:
  static constexpr std::string_view kPrefix = "market://details?id=";

  static std::string linkFor(std::string_view packageId) {
    return std::string(kPrefix) + std::string(packageId);
  }
  // The package id of a store link; empty when `url` is not one.
  static std::optional<std::string> packageOf(std::string_view url);

  // Web store pages by package id (from the settings). Pages that are not https are dropped
  // with a log line.
  static void setWebPages(std::map<std::string, std::string> pages);
  static std::optional<std::string> webPage(std::string_view packageId);

  // Opens a store link (or the page of a package id); false (logged) when refused.
  static bool open(std::string_view storeLink);
  static bool openPackage(std::string_view packageId) { return open(linkFor(packageId)); }
};

}  // namespace vt
