#pragma once
// A fixed map from language to text, built at compile time from the tables' rows.

#include <array>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "src/text/language.h"

namespace vt::text {

struct TextEntry {
  Language language;
  std::string_view text;
};

// Holds views of string literals only (static lifetime). Every table has an English entry;
// building one without English, with Unlisted or with a language twice fails to compile when
// the table is constexpr (and throws std::logic_error otherwise).
class TextTable {
 public:
  constexpr TextTable(std::initializer_list<TextEntry> entries) {
    for (const TextEntry& entry : entries) add(entry);
    if (!present_[slot(Language::English)])
      throw std::logic_error("text table has no English entry");
  }

  // The one lookup rule: the entry for the language, else the English entry.
  constexpr std::string_view text(Language language) const {
    return find(language).value_or(texts_[slot(Language::English)]);
  }

  // The entry for exactly this language, without falling back to English.
  constexpr std::optional<std::string_view> find(Language language) const {
    if (language == Language::Unlisted || !present_[slot(language)]) return std::nullopt;
    return texts_[slot(language)];
  }

  constexpr bool lists(Language language) const { return find(language).has_value(); }

  // A copy in which `language` reads `text`; for a table that differs in one entry only.
  constexpr TextTable withEntry(Language language, std::string_view text) const {
    if (language == Language::Unlisted) throw std::logic_error("text table lists Unlisted");
    TextTable copy = *this;
    copy.present_[slot(language)] = false;
    copy.add({language, text});
    return copy;
  }

  // The languages this table lists, in enum order.
  std::vector<Language> languages() const {
    std::vector<Language> out;
    for (Language language : kListedLanguages) {
      if (lists(language)) out.push_back(language);
    }
    return out;
  }

 private:
  static constexpr std::size_t slot(Language language) {
    return static_cast<std::size_t>(language);
  }

  constexpr void add(const TextEntry& entry) {
    if (entry.language == Language::Unlisted) throw std::logic_error("text table lists Unlisted");
    if (present_[slot(entry.language)]) throw std::logic_error("text table lists a language twice");
    present_[slot(entry.language)] = true;
    texts_[slot(entry.language)] = entry.text;
  }

  std::array<std::string_view, kListedLanguageCount> texts_{};
  std::array<bool, kListedLanguageCount> present_{};
};

}  // namespace vt::text
