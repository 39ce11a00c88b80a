#pragma once
// How a field type reads from and writes to scene JSON. Other layers add specialisations for
// their own field types (sprites, clips, references) next to those types.

#include <fmt/format.h>
#include <functional>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace vt {

class GameObject;

// The place a value is read from; failures carry the file, object path and field.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // The value is unusable; the whole file is rejected with this message.
  virtual void fail(std::string message) = 0;
  // An object reference to resolve after every object of the file exists. `assign` receives
  // the target (null for a null reference) and returns an error text, empty when fine.
  virtual void deferObjectRef(const nlohmann::json& ref,
                              std::function<std::string(GameObject*)> assign) = 0;
};

class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual nlohmann::json objectRef(const GameObject* target) = 0;
};

template <class T, class Enable = void>
struct FieldTraits;  // no default: an unsupported field type fails to compile

namespace detail {
inline bool readNumber(const nlohmann::json& j, double& out, ReadContext& ctx) {
  if (!j.is_number()) {
    ctx.fail("expected a number, got " + std::string(j.type_name()));
    return false;
  }
  out = j.get<double>();
  return true;
}
// A number that fits a float (finite, at most FLT_MAX in size).
bool readFloat(const nlohmann::json& j, float& out, ReadContext& ctx);
bool readFloats(const nlohmann::json& j, float* out, size_t n, ReadContext& ctx);
// The shortest decimal that reads back as the same float (0.86f prints as 0.86).
double shortestFloat(float f);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static constexpr const char* typeName = "bool";
  static void read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
    if (j.is_boolean())
      out = j.get<bool>();
    else
      ctx.fail("expected true or false, got " + std::string(j.type_name()));
  }
  static nlohmann::json write(const bool& v, WriteContext&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr const char* typeName = "int";
  static void read(const nlohmann::json& j, T& out, ReadContext& ctx) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (d != std::floor(d)) return ctx.fail("expected an integer, got a fraction");
      if (!(d >= double(Limits::min()) && d <= double(Limits::max())))
        return ctx.fail(
            fmt::format("{} is out of range ({} to {})", d, Limits::min(), Limits::max()));
      out = T(d);
      return;
    }
    if (!j.is_number_integer())
      return ctx.fail("expected an integer, got " + std::string(j.type_name()));
    bool fits = j.is_number_unsigned()
                    ? std::cmp_less_equal(j.get<unsigned long long>(), Limits::max())
                    : std::in_range<T>(j.get<long long>());
    if (!fits)
      return ctx.fail(
          fmt::format("{} is out of range ({} to {})", j.dump(), Limits::min(), Limits::max()));
    out = j.is_number_unsigned() ? T(j.get<unsigned long long>()) : T(j.get<long long>());
  }
  static nlohmann::json write(const T& v, WriteContext&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr const char* typeName = "float";
  static void read(const nlohmann::json& j, T& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, float>) {
      detail::readFloat(j, out, ctx);
    } else {
      double d;
      if (detail::readNumber(j, d, ctx)) out = T(d);
    }
  }
  static nlohmann::json write(const T& v, WriteContext&) {
    if constexpr (std::is_same_v<T, float>)
      return detail::shortestFloat(v);
    else
      return v;
  }
};

// Enums are stored as their integer value.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static constexpr const char* typeName = "enum";
  static void read(const nlohmann::json& j, T& out, ReadContext& ctx) {
    if (!j.is_number_integer()) {
      ctx.fail("expected an integer enum value, got " + std::string(j.type_name()));
      return;
    }
    out = T(j.get<int>());
  }
  static nlohmann::json write(const T& v, WriteContext&) { return int(v); }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* typeName = "string";
  static void read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
    if (j.is_string())
      out = j.get<std::string>();
    else
      ctx.fail("expected a string, got " + std::string(j.type_name()));
  }
  static nlohmann::json write(const std::string& v, WriteContext&) { return v; }
};

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* typeName = "Vec2";
  static void read(const nlohmann::json& j, Vec2& out, ReadContext& ctx) {
    float f[2];
    if (detail::readFloats(j, f, 2, ctx)) out = {f[0], f[1]};
  }
  static nlohmann::json write(const Vec2& v, WriteContext&) {
    return {detail::shortestFloat(v.x), detail::shortestFloat(v.y)};
  }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr const char* typeName = "Vec3";
  static void read(const nlohmann::json& j, Vec3& out, ReadContext& ctx);
  static nlohmann::json write(const Vec3& v, WriteContext&) {
    return {detail::shortestFloat(v.x), detail::shortestFloat(v.y), detail::shortestFloat(v.z)};
  }
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
  static constexpr const char* typeName = "Color";
  static void read(const nlohmann::json& j, Color& out, ReadContext& ctx);
  static nlohmann::json write(const Color& v, WriteContext&) {
    return {detail::shortestFloat(v.r), detail::shortestFloat(v.g), detail::shortestFloat(v.b),
            detail::shortestFloat(v.a)};
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr const char* typeName = "list";
  static void read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.fail("expected a list, got " + std::string(j.type_name()));
      return;
    }
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::read(j[i], out[i], ctx);
  }
  static nlohmann::json write(const std::vector<T>& v, WriteContext& ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::write(e, ctx));
    return a;
  }
};

}  // namespace vt
