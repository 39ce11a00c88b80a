#include "engine/core/field_traits.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vt {

double detail::shortestFloat(float f) {
  std::string text = fmt::format("{}", f);
  return std::strtod(text.c_str(), nullptr);
}

bool detail::parseHexColor(std::string_view text, Color& out) {
  std::string s(text);
  unsigned r, g, b, a = 255;
  bool ok = s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
  ok = ok || (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
  if (ok) out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  return ok;
}

}  // namespace vt
