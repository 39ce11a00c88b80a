#pragma once
// How a field type reads from and writes to scene JSON. Other layers add specialisations for
// their own field types (sprites, clips, references) next to those types.

#include <fmt/format.h>
#include <functional>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/json_text.h"
#include "engine/core/math.h"

namespace vt {

class GameObject;

// An object reference as a scene writes it, taken out of either kind of document: null, a name
// (a path from the scene root, or "#id"), an engine handle {"$handle": [index, generation]}
// inside a copy, or anything else (refused when it is resolved).
struct ObjectRefText {
  enum class Kind : uint8_t { Null, Name, Handle, Invalid };
  Kind kind = Kind::Invalid;
  std::string name;
  uint32_t index = 0, generation = 0;
};

// The place a value is read from; failures carry the file, object path and field.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // The value is unusable; the whole file is rejected with this message.
  virtual void fail(std::string message) = 0;
  // An object reference to resolve after every object of the file exists. `assign` receives
  // the target (null for a null reference) and returns an error text, empty when fine.
  virtual void deferObjectRef(ObjectRefText ref,
                              std::function<std::string(GameObject*)> assign) = 0;
};

class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual nlohmann::json objectRef(const GameObject* target) = 0;
};

template <class T, class Enable = void>
struct FieldTraits;  // no default: an unsupported field type fails to compile

// The calls the readers make of a value, for nlohmann documents and for parsed texts alike, so
// each field type has one reader whichever kind of document a scene arrives as. Types whose
// traits set `readsViews` read parsed texts directly; others get a document made of the value.
namespace detail {
inline bool isNumber(const nlohmann::json& j) {
  return j.is_number();
}
inline bool isNumber(JsonView v) {
  return v.isNumber();
}
inline bool isFloatKind(const nlohmann::json& j) {
  return j.is_number_float();
}
inline bool isFloatKind(JsonView v) {
  return v.kind() == JsonView::Kind::Float;
}
inline bool isInteger(const nlohmann::json& j) {
  return j.is_number_integer();
}
inline bool isInteger(JsonView v) {
  return v.isInteger();
}
inline bool isUnsigned(const nlohmann::json& j) {
  return j.is_number_unsigned();
}
inline bool isUnsigned(JsonView v) {
  return v.kind() == JsonView::Kind::Unsigned;
}
inline bool isBoolean(const nlohmann::json& j) {
  return j.is_boolean();
}
inline bool isBoolean(JsonView v) {
  return v.isBool();
}
inline bool isString(const nlohmann::json& j) {
  return j.is_string();
}
inline bool isString(JsonView v) {
  return v.isString();
}
inline bool isArray(const nlohmann::json& j) {
  return j.is_array();
}
inline bool isArray(JsonView v) {
  return v.isArray();
}
inline bool isNull(const nlohmann::json& j) {
  return j.is_null();
}
inline bool isNull(JsonView v) {
  return v.isNull();
}
inline double numberOf(const nlohmann::json& j) {
  return j.get<double>();
}
inline double numberOf(JsonView v) {
  return v.number();
}
inline bool booleanOf(const nlohmann::json& j) {
  return j.get<bool>();
}
inline bool booleanOf(JsonView v) {
  return v.boolean();
}
inline std::string_view stringOf(const nlohmann::json& j) {
  return j.get_ref<const std::string&>();
}
inline std::string_view stringOf(JsonView v) {
  return v.string();
}
inline uint64_t unsignedOf(const nlohmann::json& j) {
  return j.get<uint64_t>();
}
inline uint64_t unsignedOf(JsonView v) {
  return uint64_t(v.integer());
}
inline int64_t signedOf(const nlohmann::json& j) {
  return j.get<int64_t>();
}
inline int64_t signedOf(JsonView v) {
  return v.integer();
}
inline int intOf(const nlohmann::json& j) {
  return j.get<int>();
}
inline int intOf(JsonView v) {
  return int(v.integer());
}
inline size_t sizeOf(const nlohmann::json& j) {
  return j.size();
}
inline size_t sizeOf(JsonView v) {
  return v.size();
}
inline const nlohmann::json& elementOf(const nlohmann::json& j, size_t i) {
  return j[i];
}
inline JsonView elementOf(JsonView v, size_t i) {
  return v.element(i);
}
inline std::string typeNameOf(const nlohmann::json& j) {
  return j.type_name();
}
inline std::string typeNameOf(JsonView v) {
  return v.typeName();
}
inline bool isObject(const nlohmann::json& j) {
  return j.is_object();
}
inline bool isObject(JsonView v) {
  return v.isObject();
}
// An object's member by key, or none. A key given twice reads as its last value, as in a
// nlohmann document.
inline const nlohmann::json* memberOf(const nlohmann::json& j, std::string_view key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
inline std::optional<JsonView> memberOf(JsonView v, std::string_view key) {
  std::optional<JsonView> found;
  if (!v.isObject()) return found;
  for (size_t i = 0; i < v.size(); ++i)
    if (v.memberKey(i) == key) found = v.memberValue(i);
  return found;
}
// Calls f(key, value) for an object's members (a nlohmann object in key order, a parsed text
// in its own order) until f returns false.
template <class F>
void forEachMemberOf(const nlohmann::json& j, F&& f) {
  for (const auto& [key, value] : j.items())
    if (!f(std::string_view(key), value)) return;
}
template <class F>
void forEachMemberOf(JsonView v, F&& f) {
  for (size_t i = 0; i < v.size(); ++i)
    if (!f(v.memberKey(i), v.memberValue(i))) return;
}

template <class J>
bool readNumber(const J& j, double& out, ReadContext& ctx) {
  if (!isNumber(j)) {
    ctx.fail("expected a number, got " + typeNameOf(j));
    return false;
  }
  out = numberOf(j);
  return true;
}
// A number that fits a float (finite, at most FLT_MAX in size).
template <class J>
bool readFloat(const J& j, float& out, ReadContext& ctx) {
  double d;
  if (!readNumber(j, d, ctx)) return false;
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
    ctx.fail(fmt::format("{} is too large for a float", d));
    return false;
  }
  out = float(d);
  return true;
}
template <class J>
bool readFloats(const J& j, float* out, size_t n, ReadContext& ctx) {
  if (!isArray(j) || sizeOf(j) != n) {
    ctx.fail("expected a list of " + std::to_string(n) + " numbers");
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!isNumber(elementOf(j, i))) {
      ctx.fail("expected a list of " + std::to_string(n) + " numbers");
      return false;
    }
    if (!readFloat(elementOf(j, i), out[i], ctx)) return false;
  }
  return true;
}
// [index, generation], both unsigned.
template <class J>
void readHandle(const J& h, ObjectRefText& ref) {
  if (!isArray(h) || sizeOf(h) != 2 || !isUnsigned(elementOf(h, 0)) || !isUnsigned(elementOf(h, 1)))
    return;
  ref.kind = ObjectRefText::Kind::Handle;
  ref.index = uint32_t(unsignedOf(elementOf(h, 0)));
  ref.generation = uint32_t(unsignedOf(elementOf(h, 1)));
}
template <class J>
ObjectRefText objectRefText(const J& j) {
  ObjectRefText ref;
  if (isNull(j)) {
    ref.kind = ObjectRefText::Kind::Null;
  } else if (isString(j)) {
    ref.kind = ObjectRefText::Kind::Name;
    ref.name = stringOf(j);
  } else if constexpr (std::is_same_v<J, JsonView>) {
    if (JsonView h = j.find("$handle")) readHandle(h, ref);
  } else if (j.is_object()) {
    if (auto h = j.find("$handle"); h != j.end()) readHandle(*h, ref);
  }
  return ref;
}

// "#rrggbb" or "#rrggbbaa"; false when the text is neither.
bool parseHexColor(std::string_view s, Color& out);
// The shortest decimal that reads back as the same float (0.86f prints as 0.86).
double shortestFloat(float f);
}  // namespace detail

template <class T>
concept ReadsViews = requires {
  requires FieldTraits<T>::readsViews;
};

// Reads `j` into `out` with T's traits: a parsed text's value directly when they can, else
// through a document made of it.
template <class T, class J>
void readField(const J& j, T& out, ReadContext& ctx) {
  if constexpr (std::is_same_v<J, JsonView> && !ReadsViews<T>)
    FieldTraits<T>::read(j.toJson(), out, ctx);
  else
    FieldTraits<T>::read(j, out, ctx);
}

template <>
struct FieldTraits<bool> {
  static constexpr const char* typeName = "bool";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, bool& out, ReadContext& ctx) {
    if (detail::isBoolean(j))
      out = detail::booleanOf(j);
    else
      ctx.fail("expected true or false, got " + detail::typeNameOf(j));
  }
  static nlohmann::json write(const bool& v, WriteContext&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr const char* typeName = "int";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, T& out, ReadContext& ctx) {
    using Limits = std::numeric_limits<T>;
    if (detail::isFloatKind(j)) {
      double d = detail::numberOf(j);
      if (d != std::floor(d)) return ctx.fail("expected an integer, got a fraction");
      if (!(d >= double(Limits::min()) && d <= double(Limits::max())))
        return ctx.fail(
            fmt::format("{} is out of range ({} to {})", d, Limits::min(), Limits::max()));
      out = T(d);
      return;
    }
    if (!detail::isInteger(j)) return ctx.fail("expected an integer, got " + detail::typeNameOf(j));
    bool isUnsigned = detail::isUnsigned(j);
    bool fits = isUnsigned ? std::cmp_less_equal(detail::unsignedOf(j), Limits::max())
                           : std::in_range<T>(detail::signedOf(j));
    if (!fits)
      return ctx.fail(fmt::format("{} is out of range ({} to {})",
                                  isUnsigned ? fmt::format("{}", detail::unsignedOf(j))
                                             : fmt::format("{}", detail::signedOf(j)),
                                  Limits::min(), Limits::max()));
    out = isUnsigned ? T(detail::unsignedOf(j)) : T(detail::signedOf(j));
  }
  static nlohmann::json write(const T& v, WriteContext&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr const char* typeName = "float";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, T& out, ReadContext& ctx) {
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
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, T& out, ReadContext& ctx) {
    if (!detail::isInteger(j)) {
      ctx.fail("expected an integer enum value, got " + detail::typeNameOf(j));
      return;
    }
    out = T(detail::intOf(j));
  }
  static nlohmann::json write(const T& v, WriteContext&) { return int(v); }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* typeName = "string";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, std::string& out, ReadContext& ctx) {
    if (detail::isString(j))
      out = detail::stringOf(j);
    else
      ctx.fail("expected a string, got " + detail::typeNameOf(j));
  }
  static nlohmann::json write(const std::string& v, WriteContext&) { return v; }
};

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* typeName = "Vec2";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, Vec2& out, ReadContext& ctx) {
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
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, Vec3& out, ReadContext& ctx) {
    float f[3] = {0, 0, 0};
    if (detail::isArray(j) && detail::sizeOf(j) == 2) {
      if (detail::readFloats(j, f, 2, ctx)) out = {f[0], f[1], 0};
      return;
    }
    if (detail::readFloats(j, f, 3, ctx)) out = {f[0], f[1], f[2]};
  }
  static nlohmann::json write(const Vec3& v, WriteContext&) {
    return {detail::shortestFloat(v.x), detail::shortestFloat(v.y), detail::shortestFloat(v.z)};
  }
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
  static constexpr const char* typeName = "Color";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, Color& out, ReadContext& ctx) {
    if (detail::isString(j)) {
      if (!detail::parseHexColor(detail::stringOf(j), out))
        ctx.fail("expected a colour like \"#rrggbb\", got \"" + std::string(detail::stringOf(j)) +
                 "\"");
      return;
    }
    float f[4] = {1, 1, 1, 1};
    if (detail::isArray(j) && detail::sizeOf(j) == 3) {
      if (detail::readFloats(j, f, 3, ctx)) out = {f[0], f[1], f[2], 1};
      return;
    }
    if (detail::readFloats(j, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
  }
  static nlohmann::json write(const Color& v, WriteContext&) {
    return {detail::shortestFloat(v.r), detail::shortestFloat(v.g), detail::shortestFloat(v.b),
            detail::shortestFloat(v.a)};
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr const char* typeName = "list";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, std::vector<T>& out, ReadContext& ctx) {
    if (!detail::isArray(j)) {
      ctx.fail("expected a list, got " + detail::typeNameOf(j));
      return;
    }
    out.clear();
    out.resize(detail::sizeOf(j));
    for (size_t i = 0; i < out.size(); ++i) readField(detail::elementOf(j, i), out[i], ctx);
  }
  static nlohmann::json write(const std::vector<T>& v, WriteContext& ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::write(e, ctx));
    return a;
  }
};

}  // namespace vt
