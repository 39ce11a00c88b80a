#pragma once
// Enum fields that scene files may write by name ("Filled", "Radial360") or by number.
//   template <> struct EnumNames<ImageType> { static constexpr const char* names[] = {...}; };
//   template <> struct FieldTraits<ImageType> : NamedEnumTraits<ImageType> {};
// The names are listed in the order of the enum's values, starting at 0.

#include <iterator>
#include <string>

#include "engine/core/field_traits.h"

namespace vt {

template <class E>
struct EnumNames;

template <class E>
struct NamedEnumTraits {
  static constexpr const char* typeName = "enum";
  static constexpr bool readsViews = true;
  template <class J>
  static void read(const J& j, E& out, ReadContext& ctx) {
    constexpr int count = int(std::size(EnumNames<E>::names));
    if (detail::isInteger(j)) {
      int v = detail::intOf(j);
      if (v < 0 || v >= count)
        return ctx.fail("enum value " + std::to_string(v) + " is out of range");
      out = E(v);
      return;
    }
    if (detail::isString(j)) {
      std::string_view s = detail::stringOf(j);
      for (int i = 0; i < count; ++i)
        if (s == EnumNames<E>::names[i]) {
          out = E(i);
          return;
        }
      std::string known;
      for (int i = 0; i < count; ++i) known += std::string(i ? ", " : "") + EnumNames<E>::names[i];
      return ctx.fail("unknown value '" + std::string(s) + "' (one of: " + known + ")");
    }
    ctx.fail("expected a name or number, got " + detail::typeNameOf(j));
  }
  static nlohmann::json write(const E& v, WriteContext&) { return EnumNames<E>::names[int(v)]; }
};

}  // namespace vt
