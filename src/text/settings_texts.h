/*
 * Names the panel's labels and gives the enum its string names for field handling.
 */
#pragma once
// The hub settings panel's labels in a language.

#include <string_view>

#include "engine/render/named_enum.h"
#include "src/text/current_language.h"
#include "src/text/language.h"

namespace vt::text {

enum class SettingsText { Title, SoundVolume, Music, Fullscreen, ReduceMotion, Done };

std::string_view settingsText(SettingsText which, Language language = currentLanguage());

}  // namespace vt::text

namespace vt {
template <>
struct EnumNames<text::SettingsText> {
  // Keep these in enumerator order: Music has value 2 and names[2] is "Music". A new label needs
  // an entry in both lists and a case in settingsText().
  static constexpr const char* names[] = {"Title",      "SoundVolume",  "Music",
                                          "Fullscreen", "ReduceMotion", "Done"};
};
template <>
struct FieldTraits<text::SettingsText> : NamedEnumTraits<text::SettingsText> {};
}  // namespace vt
