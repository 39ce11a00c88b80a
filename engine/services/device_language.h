#pragma once
// The device's current language. Nothing is cached: every call asks again, so a language
// changed while the app runs is seen by the next text that is fetched.

#include <optional>
#include <string>
#include <string_view>

namespace vt {

// A locale as the platform (or the override) names it. `country` may be empty; an override
// such as "zh-Hant-TW" keeps everything after the language in `country` ("Hant-TW").
struct DeviceLocale {
  std::string language;
  std::string country;

  bool operator==(const DeviceLocale&) const = default;
};

// Splits a locale code such as "pt_BR", "zh-TW", "en" or "de_DE.UTF-8" (encoding and
// "@modifier" suffixes are dropped). Separators "-" and "_" are both accepted; case is kept.
// Throws std::invalid_argument naming the code when it is empty or not a locale code.
DeviceLocale parseLocaleCode(std::string_view code);

// Sets (or with std::nullopt clears) the language that wins over the platform's, as given by
// `--lang` or the driver's `lang` command. The code is validated with parseLocaleCode and
// stored as given; a malformed code throws std::invalid_argument and leaves the override as
// it was. Main thread only.
void setLanguageOverride(std::optional<std::string> code);
std::optional<std::string> languageOverride();

// The override if set, else the first of SDL's preferred locales, else {"en", ""}.
// SDL does not need to be initialised for this.
DeviceLocale deviceLocale();

// deviceLocale().language: a non-empty code such as "en" or "zh".
std::string deviceLanguage();

}  // namespace vt
