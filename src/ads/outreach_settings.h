#pragma once
// The store identifiers the outreach buttons use: this app, its sibling slingshot game
// Toppleby, and Toppleby's paid edition, with the web store page of each. The app fills them
// from the settings file; the built-in values stand otherwise.

#include <map>
#include <string>

namespace vt::ads {

struct OutreachSettings {
  std::string appPackageId = "com.veltrane.collection";
  std::string siblingPackageId = "com.veltrane.toppleby";
  std::string proPackageId = "com.veltrane.toppleby.pro";
  // By package id; a package without an entry gets kDefaultWebStorePage + its id.
  std::map<std::string, std::string> webStorePages;

  static constexpr const char* kDefaultWebStorePage =
      "https://play.google.com/store/apps/details?id=";

  std::string webStorePage(const std::string& packageId) const;
  // Every configured package with its page, for the store-link service.
  std::map<std::string, std::string> allWebStorePages() const;
};

// The settings in force; install() also gives the store links their pages.
const OutreachSettings& outreach();
void installOutreach(OutreachSettings settings);

}  // namespace vt::ads
