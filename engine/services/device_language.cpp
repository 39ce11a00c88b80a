/*
 * Decides which language the app uses: an override set at run time wins, then the first locale SDL
 * reports, then English. An override code goes through parseLocaleCode twice, once when it is set,
 * to refuse a malformed one, and again on each read, to split it. The override sits in one static
 * slot without a lock, so setting and reading it must happen on the same thread.
 */
#include "engine/services/device_language.h"

#include "engine/core/printable.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vt {
namespace {

std::optional<std::string>& overrideSlot() {
  static std::optional<std::string> slot;
  return slot;
}

bool isAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiAlnum(char c) {
  return isAsciiAlpha(c) || (c >= '0' && c <= '9');
}
bool isSeparator(char c) {
  return c == '-' || c == '_';
}

[[noreturn]] void rejectCode(std::string_view code, std::string_view why) {
  // Shown shortened and escaped: the code may be anything a player or a file passed.
  throw std::invalid_argument("language code \"" + printable(code, 40) + "\": " + std::string(why));
}

DeviceLocale fallbackLocale() {
  return {"en", ""};
}

}  // namespace

// A mark that is absent gives npos, so the smaller position cuts at whichever of '.' and '@' comes
// first, and keeps the whole code when neither occurs: "de_DE.UTF-8@euro" is read as "de_DE".
DeviceLocale parseLocaleCode(std::string_view code) {
  // POSIX names carry an encoding and a modifier ("de_DE.UTF-8@euro") that say nothing
  // about the language.
  std::string_view tag = code.substr(0, std::min(code.find('.'), code.find('@')));
  if (tag.empty()) rejectCode(code, "no language given");

  const auto languageEnd = std::find_if(tag.begin(), tag.end(), isSeparator);
  const std::string_view language(tag.begin(), languageEnd);
  if (language.size() < 2 || language.size() > 8 ||
      !std::all_of(language.begin(), language.end(), isAsciiAlpha)) {
    rejectCode(code, "the language must be 2 to 8 letters (e.g. \"en\", \"pt_BR\")");
  }
  if (languageEnd == tag.end()) return {std::string(language), ""};

  const std::string_view rest(languageEnd + 1, tag.end());
  std::size_t subtagLength = 0;
  for (char c : rest) {
    if (isSeparator(c)) {
      if (subtagLength == 0) rejectCode(code, "empty part after a '-' or '_'");
      subtagLength = 0;
    } else if (isAsciiAlnum(c)) {
      ++subtagLength;
    } else {
      rejectCode(code, "only letters, digits, '-' and '_' may follow the language");
    }
    if (subtagLength > 8) rejectCode(code, "a part after the language is longer than 8 characters");
  }
  // The loop notices an empty part only when another separator follows it, so a code that ends in
  // one, such as "en_", is caught here.
  if (subtagLength == 0) rejectCode(code, "empty part after a '-' or '_'");
  return {std::string(language), std::string(rest)};
}

void setLanguageOverride(std::optional<std::string> code) {
  // Called only for its exception, which has to come before the slot is changed.
  if (code) parseLocaleCode(*code);
  overrideSlot() = std::move(code);
}

std::optional<std::string> languageOverride() {
  return overrideSlot();
}

DeviceLocale deviceLocale() {
  if (const auto& code = overrideSlot()) return parseLocaleCode(*code);

  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return fallbackLocale();
  DeviceLocale result = fallbackLocale();
  // SDL ends the list with an entry whose language is null, so entry 0 can be read even when the
  // list is empty.
  if (locales[0].language != nullptr && locales[0].language[0] != '\0') {
    result.language = locales[0].language;
    result.country = locales[0].country != nullptr ? locales[0].country : "";
  }
  // The strings belong to the list, so they must be copied into the result before this.
  SDL_free(locales);
  return result;
}

std::string deviceLanguage() {
  return deviceLocale().language;
}

}  // namespace vt
