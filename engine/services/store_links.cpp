/*
 * Turns a store link into a web page and opens it. open() takes the package id from the link,
 * looks it up among the pages given to setWebPages() and passes the page to the URL opener, so a
 * link can only choose among configured pages.
 */
#include "engine/services/store_links.h"

#include "engine/core/log.h"
#include "engine/services/url_opener.h"

namespace vt {

namespace {
// std::less<> lets find() take a string_view without building a string first.
std::map<std::string, std::string, std::less<>>& pages() {
  static std::map<std::string, std::string, std::less<>> p;
  return p;
}
bool validPackageId(std::string_view id) {
  if (id.empty() || id.size() > 200) return false;
  // The cast is needed because std::isalnum is undefined for negative char values.
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) return false;
  return true;
}
}  // namespace

std::optional<std::string> StoreLinks::packageOf(std::string_view url) {
  if (!url.starts_with(kPrefix)) return std::nullopt;
  std::string_view id = url.substr(kPrefix.size());
  // The whole rest of the link must be a valid id: "a.b_c" passes, but "a.b_c&x=1" is refused for
  // its '&' and '='.
  if (!validPackageId(id)) return std::nullopt;
  return std::string(id);
}

void StoreLinks::setWebPages(std::map<std::string, std::string> given) {
  // Each call replaces the whole table; earlier pages are not merged in.
  pages().clear();
  for (auto& [id, page] : given) {
    if (!validPackageId(id) || !page.starts_with("https://") || !isOpenableUrl(page)) {
      logError("services", "web store page of '{}' ignored: it must be an https address", id);
      continue;
    }
    pages().emplace(id, std::move(page));
  }
}

std::optional<std::string> StoreLinks::webPage(std::string_view packageId) {
  auto it = pages().find(packageId);
  if (it == pages().end()) return std::nullopt;
  return it->second;
}

bool StoreLinks::open(std::string_view storeLink) {
  auto id = packageOf(storeLink);
  if (!id) {
    logError("services", "'{}' is not a store link", storeLink);
    return false;
  }
  auto page = webPage(*id);
  if (!page) {
    logError("services", "no web store page is configured for '{}'", *id);
    return false;
  }
  return openUrl(*page);
}

}  // namespace vt
