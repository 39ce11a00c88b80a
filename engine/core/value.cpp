/*
 * Converts Value, the argument type of operations called by name, to concrete C++ types and to and
 * from JSON. Each valueAs specialization tries the exact alternative first, then the few related
 * kinds it accepts, and answers std::nullopt for the rest, so callers test the optional instead of
 * catching errors. valueFromJson keeps numbers too large for an int as floats, which valueAs<int>
 * then refuses.
 */
#include "engine/core/value.h"

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace vt {

// Any nonzero int is true, so 2 gives true. A float is not accepted: 1.0f gives std::nullopt.
template <>
std::optional<bool> valueAs<bool>(const Value& v) {
  if (auto b = std::get_if<bool>(&v)) return *b;
  if (auto i = std::get_if<int>(&v)) return *i != 0;
  return std::nullopt;
}
// Halves round away from zero: 2.5f gives 3 and -2.5f gives -3. The limit is the largest float
// below 2^31, and a float equal to it is refused too.
template <>
std::optional<int> valueAs<int>(const Value& v) {
  if (auto i = std::get_if<int>(&v)) return *i;
  if (auto f = std::get_if<float>(&v)) {
    // 1e300 is no int: refused rather than cast to whatever the conversion gives.
    if (!std::isfinite(*f) || std::fabs(*f) >= 2147483520.0f) return std::nullopt;
    return int(std::lround(*f));
  }
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return std::nullopt;
}
template <>
std::optional<float> valueAs<float>(const Value& v) {
  if (auto f = std::get_if<float>(&v))
    return std::isfinite(*f) ? std::optional<float>(*f) : std::nullopt;
  if (auto i = std::get_if<int>(&v)) return float(*i);
  return std::nullopt;
}
template <>
std::optional<std::string> valueAs<std::string>(const Value& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  return std::nullopt;
}
template <>
std::optional<Vec2> valueAs<Vec2>(const Value& v) {
  if (auto p = std::get_if<Vec2>(&v)) return *p;
  if (auto p = std::get_if<Vec3>(&v)) return p->xy();
  return std::nullopt;
}
template <>
std::optional<Vec3> valueAs<Vec3>(const Value& v) {
  if (auto p = std::get_if<Vec3>(&v)) return *p;
  if (auto p = std::get_if<Vec2>(&v)) return Vec3{*p};
  return std::nullopt;
}
template <>
std::optional<ObjectId> valueAs<ObjectId>(const Value& v) {
  if (auto p = std::get_if<ObjectId>(&v)) return *p;
  return std::nullopt;
}

Value valueFromJson(const nlohmann::json& j) {
  if (j.is_boolean()) return j.get<bool>();
  // Tested before the signed branch, because an unsigned value above the long long range would
  // wrap there: 18446744073709551615 would read as -1.
  if (j.is_number_unsigned() && j.get<unsigned long long>() > unsigned(INT_MAX))
    return float(double(
        j.get<unsigned long long>()));  // too large for an int: a number valueAs<int> refuses
  if (j.is_number_integer()) {
    long long n = j.get<long long>();
    if (n < INT_MIN || n > INT_MAX) return float(n);
    return int(n);
  }
  if (j.is_number()) {
    double d = j.get<double>();
    // Beyond a float: kept as an infinity, which the conversions refuse.
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
      return d < 0 ? -std::numeric_limits<float>::infinity()
                   : std::numeric_limits<float>::infinity();
    return float(d);
  }
  if (j.is_string()) return j.get<std::string>();
  if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
    // One element that is not a number turns the whole array into nothing: [1, "a"] yields
    // std::monostate.
    bool numeric = true;
    for (auto& e : j) numeric = numeric && e.is_number();
    if (numeric && j.size() == 2) return Vec2{j[0].get<float>(), j[1].get<float>()};
    if (numeric) return Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  }
  return std::monostate{};
}

nlohmann::json valueToJson(const Value& v) {
  struct Visitor {
    nlohmann::json operator()(std::monostate) const { return nullptr; }
    nlohmann::json operator()(bool b) const { return b; }
    nlohmann::json operator()(int i) const { return i; }
    nlohmann::json operator()(float f) const { return f; }
    nlohmann::json operator()(const std::string& s) const { return s; }
    nlohmann::json operator()(Vec2 p) const { return {p.x, p.y}; }
    nlohmann::json operator()(Vec3 p) const { return {p.x, p.y, p.z}; }
    // Written as {"object": [index, generation]}. valueFromJson has no branch for JSON objects, so
    // this form reads back as nothing.
    nlohmann::json operator()(ObjectId id) const { return {{"object", {id.index, id.generation}}}; }
  };
  return std::visit(Visitor{}, v);
}

const char* valueKindName(const Value& v) {
  // Indexed by the variant's index(), so the order must match the alternatives of Value; a new
  // alternative needs its name at the same position.
  static const char* names[] = {"nothing", "bool", "int",  "float",
                                "string",  "Vec2", "Vec3", "object"};
  return names[v.index()];
}

}  // namespace vt
