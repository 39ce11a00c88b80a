/*
 * Classifies characters by script and direction, then cuts a line into runs and puts them in
 * drawing order. visualRuns() gives each character a level, where odd means right-to-left, settles
 * the script of common characters from neighbours on the same level, groups equal neighbours and
 * finally reorders the groups. Characters inside a run keep their reading order.
 */
#include "engine/render/text_runs.h"

#include <algorithm>

namespace vt {

Script scriptOf(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Script::Latin;
  if (c < 0xC0) return Script::Common;
  if (c == 0xD7 || c == 0xF7) return Script::Common;
  if (c < 0x250 || (c >= 0x1E00 && c <= 0x1EFF) || (c >= 0x300 && c <= 0x36F)) return Script::Latin;
  if (c >= 0x370 && c <= 0x3FF) return Script::Greek;
  if (c >= 0x400 && c <= 0x52F) return Script::Cyrillic;
  // Arabic-Indic digits are left out here and fall through to Common, so they take a neighbour's
  // script.
  if ((c >= 0x600 && c <= 0x6FF && !(c >= 0x660 && c <= 0x669)) || (c >= 0x750 && c <= 0x77F) ||
      (c >= 0x8A0 && c <= 0x8FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
    return Script::Arabic;
  if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
      (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF))
    return Script::Cjk;
  return Script::Common;
}

const char* scriptTag(Script s) {
  switch (s) {
    case Script::Arabic:
      return "Arab";
    case Script::Cyrillic:
      return "Cyrl";
    case Script::Greek:
      return "Grek";
    case Script::Cjk:
      return "Hani";
    default:
      return "Latn";
  }
}

namespace {

enum class Dir { Neutral, Left, Right, Number };

Dir dirOf(char32_t c) {
  if ((c >= '0' && c <= '9') || (c >= 0x660 && c <= 0x669)) return Dir::Number;
  Script s = scriptOf(c);
  if (s == Script::Common) return Dir::Neutral;
  return s == Script::Arabic ? Dir::Right : Dir::Left;
}

}  // namespace

// Digits, spaces and punctuation do not decide; a line without any strong letter counts as
// left-to-right.
bool startsRightToLeft(std::u32string_view line) {
  for (char32_t c : line) {
    Dir d = dirOf(c);
    if (d == Dir::Left) return false;
    if (d == Dir::Right) return true;
  }
  return false;
}

std::vector<TextRun> visualRuns(std::u32string_view line) {
  std::vector<TextRun> runs;
  if (line.empty()) return runs;
  const bool rtlBase = startsRightToLeft(line);
  const size_t n = line.size();

  // Direction each character shows its neighbours: digits count as the letters before them.
  const Dir base = rtlBase ? Dir::Right : Dir::Left;
  std::vector<Dir> dir(n), strength(n);
  Dir lastStrong = base;
  for (size_t i = 0; i < n; ++i) {
    dir[i] = dirOf(line[i]);
    if (dir[i] == Dir::Left || dir[i] == Dir::Right) lastStrong = dir[i];
    strength[i] = dir[i] == Dir::Number ? lastStrong : dir[i];
  }
  std::vector<Dir> after(n, base);
  // Filled from the end: after[i] is the direction of the nearest non-neutral character to the
  // right of i, or the line's own if there is none.
  for (size_t i = n; i-- > 1;) after[i - 1] = strength[i] != Dir::Neutral ? strength[i] : after[i];

  std::vector<int> level(n);
  // In a right-to-left line, Latin text is nested inside level 1 and so needs the next even level.
  const int leftLevel = rtlBase ? 2 : 0;
  Dir before = base;
  for (size_t i = 0; i < n; ++i) {
    switch (dir[i]) {
      case Dir::Left:
        level[i] = leftLevel;
        break;
      case Dir::Right:
        level[i] = 1;
        break;
      case Dir::Number:
        level[i] = strength[i] == Dir::Right || rtlBase ? 2 : 0;
        break;
      case Dir::Neutral: {
        // A neutral between two directions that disagree falls back to the line's direction.
        Dir d = before == after[i] ? before : base;
        level[i] = d == Dir::Right ? 1 : leftLevel;
        break;
      }
    }
    if (strength[i] != Dir::Neutral) before = strength[i];
  }

  // Scripts: common characters take the script before them, or after them at the start.
  std::vector<Script> script(n);
  for (size_t i = 0; i < n; ++i) script[i] = scriptOf(line[i]);
  // The level must match, or a space could take a script from text running the other way.
  for (size_t i = 1; i < n; ++i)
    if (script[i] == Script::Common && level[i] == level[i - 1]) script[i] = script[i - 1];
  for (size_t i = n - 1; i-- > 0;)
    if (script[i] == Script::Common && level[i] == level[i + 1]) script[i] = script[i + 1];
  for (size_t i = 0; i < n; ++i)
    if (script[i] == Script::Common)
      script[i] = rtlBase && level[i] == 1 ? Script::Arabic : Script::Latin;

  std::vector<int> runLevels;
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && level[j] == level[i] && script[j] == script[i]) ++j;
    runs.push_back({i, j, script[i], (level[i] & 1) != 0});
    runLevels.push_back(level[i]);
    i = j;
  }
  // Visual order: from the highest level down, reverse every stretch at that level or above.
  int maxLevel = *std::max_element(runLevels.begin(), runLevels.end());
  // Three Arabic letters, a space and "12" form runs of levels 1 and 2. The pass for 2 reverses
  // the number's run alone, and the pass for 1 swaps both, so "12" is drawn at the left.
  for (int l = maxLevel; l >= 1; --l) {
    for (size_t i = 0; i < runs.size();) {
      if (runLevels[i] < l) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runLevels[j] >= l) ++j;
      std::reverse(runs.begin() + long(i), runs.begin() + long(j));
      std::reverse(runLevels.begin() + long(i), runLevels.begin() + long(j));
      i = j;
    }
  }
  return runs;
}

}  // namespace vt
