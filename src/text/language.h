#pragma once
// The fourteen languages the game has texts for, and how a platform locale maps onto them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vt::text {

// `Unlisted` stands for every other language; it always gets the English texts.
enum class Language : std::uint8_t {
  English,
  French,
  Arabic,
  Dutch,
  German,
  Italian,
  Japanese,
  Polish,
  Portuguese,
  Russian,
  Spanish,
  Turkish,
  Chinese,
  Vietnamese,
  Unlisted,
};

inline constexpr std::size_t kListedLanguageCount = 14;

inline constexpr std::array<Language, kListedLanguageCount> kListedLanguages = {
    Language::English,    Language::French,     Language::Arabic,   Language::Dutch,
    Language::German,     Language::Italian,    Language::Japanese, Language::Polish,
    Language::Portuguese, Language::Russian,    Language::Spanish,  Language::Turkish,
    Language::Chinese,    Language::Vietnamese,
};

// English name of the language ("Portuguese", "Unlisted"), for logs and test names.
std::string_view languageName(Language language);

// Maps a platform locale, e.g. ("pt", "BR"), ("zh", "TW"), ("zh-Hant", ""), ("en_US", "").
// Case-insensitive; "-" and "_" both separate parts; encoding suffixes (".UTF-8") are ignored.
// Chinese: the tables hold simplified Chinese, so "zh", zh-CN, zh-SG and zh-Hans* give Chinese;
// zh-TW, zh-HK, zh-MO and zh-Hant* give Unlisted (English), as no traditional texts exist.
// Any language not among the fourteen gives Unlisted.
Language languageFromLocale(std::string_view language, std::string_view country = {});

}  // namespace vt::text
