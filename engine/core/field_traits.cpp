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

bool detail::readFloat(const nlohmann::json& j, float& out, ReadContext& ctx) {
  double d;
  if (!readNumber(j, d, ctx)) return false;
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
    ctx.fail(fmt::format("{} is too large for a float", d));
    return false;
  }
  out = float(d);
  return true;
}

bool detail::readFloats(const nlohmann::json& j, float* out, size_t n, ReadContext& ctx) {
  if (!j.is_array() || j.size() != n) {
    ctx.fail("expected a list of " + std::to_string(n) + " numbers");
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      ctx.fail("expected a list of " + std::to_string(n) + " numbers");
      return false;
    }
    if (!readFloat(j[i], out[i], ctx)) return false;
  }
  return true;
}

void FieldTraits<Vec3>::read(const nlohmann::json& j, Vec3& out, ReadContext& ctx) {
  float f[3] = {0, 0, 0};
  if (j.is_array() && j.size() == 2) {
    if (detail::readFloats(j, f, 2, ctx)) out = {f[0], f[1], 0};
    return;
  }
  if (detail::readFloats(j, f, 3, ctx)) out = {f[0], f[1], f[2]};
}

void FieldTraits<Color>::read(const nlohmann::json& j, Color& out, ReadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r, g, b, a = 255;
    bool ok = s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
    ok = ok || (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
    if (!ok) {
      ctx.fail("expected a colour like \"#rrggbb\", got \"" + s + "\"");
      return;
    }
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  float f[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {
    if (detail::readFloats(j, f, 3, ctx)) out = {f[0], f[1], f[2], 1};
    return;
  }
  if (detail::readFloats(j, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

}  // namespace vt
