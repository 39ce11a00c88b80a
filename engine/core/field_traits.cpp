/*
 * Turns hex colour text into a Color for the field readers and floats into short decimals for the
 * writers.
 */
#include "engine/core/field_traits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vt {

double detail::shortestFloat(float f) {
  // fmt prints the fewest digits that identify the float; reading them as a double makes JSON show
  // 0.86, not 0.8600000143.
  std::string text = fmt::format("{}", f);
  return std::strtod(text.c_str(), nullptr);
}

bool detail::parseHexColor(std::string_view text, Color& out) {
  auto hex = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  // Plain hex digits, as files write them, without a scan; anything else as the scan reads it.
  if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
      std::all_of(text.begin() + 1, text.end(), [&](char c) { return hex(c) >= 0; })) {
    auto byte = [&](size_t at) { return unsigned(hex(text[at]) * 16 + hex(text[at + 1])); };
    // Without alpha digits the colour is opaque: "#ff8000" gives bytes 255, 128, 0 and a = 255.
    unsigned a = text.size() == 9 ? byte(7) : 255;
    out = {byte(1) / 255.0f, byte(3) / 255.0f, byte(5) / 255.0f, a / 255.0f};
    return true;
  }
  // sscanf needs a terminated string, which a view need not be. It skips blanks, so "# 1 2 3"
  // reads as 1, 2, 3.
  std::string s(text);
  unsigned r, g, b, a = 255;
  bool ok = s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
  ok = ok || (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
  if (ok) out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  return ok;
}

}  // namespace vt
