/*
 * Keeps one process-wide settings object, works out store page addresses from it, and passes the
 * resulting table to StoreLinks whenever new settings are installed.
 */
#include "src/ads/outreach_settings.h"

#include "engine/services/store_links.h"

namespace vt::ads {

namespace {
OutreachSettings& current() {
  static OutreachSettings s;
  return s;
}
}  // namespace

std::string OutreachSettings::webStorePage(const std::string& packageId) const {
  auto it = webStorePages.find(packageId);
  return it != webStorePages.end() ? it->second : kDefaultWebStorePage + packageId;
}

std::map<std::string, std::string> OutreachSettings::allWebStorePages() const {
  std::map<std::string, std::string> pages = webStorePages;
  // emplace leaves an existing entry alone, so a configured page wins over the default address.
  for (const std::string* id : {&appPackageId, &siblingPackageId, &proPackageId})
    pages.emplace(*id, webStorePage(*id));
  return pages;
}

const OutreachSettings& outreach() {
  return current();
}

void installOutreach(OutreachSettings settings) {
  current() = std::move(settings);
  // Reads current() because settings has already been moved from.
  StoreLinks::setWebPages(current().allWebStorePages());
}

}  // namespace vt::ads
