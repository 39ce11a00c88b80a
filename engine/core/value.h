#pragma once
// The argument and result of an operation called by name (messages, delayed calls, button
// bindings, the automation driver).

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/ids.h"
#include "engine/core/math.h"

namespace vt {

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, ObjectId>;

// Converts with the loose rules callers expect: int <-> float, bool from 0/1 numbers.
// std::nullopt when the kinds cannot meet (a string for a number, nothing for an int).
template <class T>
std::optional<T> valueAs(const Value& v);

template <>
std::optional<bool> valueAs<bool>(const Value& v);
template <>
std::optional<int> valueAs<int>(const Value& v);
template <>
std::optional<float> valueAs<float>(const Value& v);
template <>
std::optional<std::string> valueAs<std::string>(const Value& v);
template <>
std::optional<Vec2> valueAs<Vec2>(const Value& v);
template <>
std::optional<Vec3> valueAs<Vec3>(const Value& v);
template <>
std::optional<ObjectId> valueAs<ObjectId>(const Value& v);

// JSON numbers become int when integral, else float; [x,y] and [x,y,z] become vectors.
Value valueFromJson(const nlohmann::json& j);
nlohmann::json valueToJson(const Value& v);
const char* valueKindName(const Value& v);

}  // namespace vt
