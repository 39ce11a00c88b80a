#pragma once
// Splitting a line of text into runs of one script and one direction, in the order they are
// drawn from left to right. A small form of the Unicode bidirectional rules: the first strong
// letter sets the line's direction; Arabic is right-to-left; digits stay left-to-right inside
// Arabic; spaces and punctuation between two letters of one direction belong to it.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vt {

enum class Script { Common, Latin, Cyrillic, Greek, Arabic, Cjk };

Script scriptOf(char32_t c);
// HarfBuzz's four-letter script tag for a run ("Latn", "Arab", ...).
const char* scriptTag(Script s);

struct TextRun {
  size_t begin = 0, end = 0;  // code point indices into the line
  Script script = Script::Latin;
  bool rightToLeft = false;
};

std::vector<TextRun> visualRuns(std::u32string_view line);
// True when the line's first strong letter is right-to-left.
bool startsRightToLeft(std::u32string_view line);

}  // namespace vt
