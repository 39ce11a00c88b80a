/*
 * Maps platform locale strings onto the Language enum. languageFromLocale() has localeParts()
 * lower-case and split the locale, then matches the first part against the code table; only
 * Chinese looks further, at script and region. Later steps compare with lower-case literals, so
 * they rely on that normalising.
 */
#include "src/text/language.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vt::text {
namespace {

struct CodeEntry {
  std::string_view code;
  Language language;
};

// ISO 639-1 codes of the listed languages other than Chinese, which needs its region.
constexpr std::array<CodeEntry, 13> kLanguageCodes = {{
    {"en", Language::English},
    {"fr", Language::French},
    {"ar", Language::Arabic},
    {"nl", Language::Dutch},
    {"de", Language::German},
    {"it", Language::Italian},
    {"ja", Language::Japanese},
    {"pl", Language::Polish},
    {"pt", Language::Portuguese},
    {"ru", Language::Russian},
    {"es", Language::Spanish},
    {"tr", Language::Turkish},
    {"vi", Language::Vietnamese},
}};

// Changes only A to Z, so the result does not depend on the C locale.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// "zh-Hant_TW.UTF-8" -> {"zh", "hant", "tw"}, lower-cased.
std::vector<std::string> localeParts(std::string_view language, std::string_view country) {
  std::string tag = lowerAscii(language);
  if (!country.empty()) tag += "-" + lowerAscii(country);
  // find() gives npos when the character is absent, so min() picks the earlier suffix mark, or
  // keeps the whole tag if there is none.
  tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
  std::vector<std::string> parts;
  std::string part;
  for (char c : tag) {
    if (c == '-' || c == '_') {
      // Empty parts are dropped, so doubled or leading separators do not shift the positions.
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

bool isLetters(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A script outranks a region: zh-Hans-TW gives Chinese and zh-Hant-CN gives Unlisted. With
// neither, plain "zh" gives Chinese.
Language chineseVariant(const std::vector<std::string>& parts) {
  std::optional<std::string_view> script;
  std::optional<std::string_view> region;
  // Starts at 1 because part 0 is "zh" itself. Length tells the two apart, four letters for a
  // script and two for a region, and the first of each wins.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p.size() == 4 && isLetters(p) && !script) script = p;
    if (p.size() == 2 && isLetters(p) && !region) region = p;
  }
  if (script) return *script == "hant" ? Language::Unlisted : Language::Chinese;
  if (region && (*region == "tw" || *region == "hk" || *region == "mo")) return Language::Unlisted;
  return Language::Chinese;
}

}  // namespace

std::string_view languageName(Language language) {
  switch (language) {
    case Language::English:
      return "English";
    case Language::French:
      return "French";
    case Language::Arabic:
      return "Arabic";
    case Language::Dutch:
      return "Dutch";
    case Language::German:
      return "German";
    case Language::Italian:
      return "Italian";
    case Language::Japanese:
      return "Japanese";
    case Language::Polish:
      return "Polish";
    case Language::Portuguese:
      return "Portuguese";
    case Language::Russian:
      return "Russian";
    case Language::Spanish:
      return "Spanish";
    case Language::Turkish:
      return "Turkish";
    case Language::Chinese:
      return "Chinese";
    case Language::Vietnamese:
      return "Vietnamese";
    case Language::Unlisted:
      return "Unlisted";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new language is not handled.
  return "Unlisted";
}

Language languageFromLocale(std::string_view language, std::string_view country) {
  const std::vector<std::string> parts = localeParts(language, country);
  // An empty locale, or one made only of separators, has no parts, so this must come before
  // parts[0] is read.
  if (parts.empty()) return Language::Unlisted;
  if (parts[0] == "zh") return chineseVariant(parts);
  // Only the first part counts here, so ("pt", "BR") and ("pt", "PT") both give Portuguese.
  // Matching is exact, so a three-letter code such as "eng" gives Unlisted.
  for (const CodeEntry& entry : kLanguageCodes) {
    if (entry.code == parts[0]) return entry.language;
  }
  return Language::Unlisted;
}

}  // namespace vt::text
