/*
 * Lets code written against FieldTraits load and save the animator's three record types. The
 * readers fill an existing object and return nothing, so failure shows only in the ReadContext.
 * These specialisations must be declared before any use that would instantiate FieldTraits for the
 * same types.
 */
#pragma once
// Scene-file forms of the animator's parameters, states and transitions.

#include "engine/render/animator.h"

namespace vt {

template <>
struct FieldTraits<AnimatorParameter> {
  static constexpr const char* typeName = "animator parameter";
  static void read(const nlohmann::json& j, AnimatorParameter& out, ReadContext& ctx);
  static nlohmann::json write(const AnimatorParameter& p, WriteContext& ctx);
};

template <>
struct FieldTraits<AnimatorState> {
  static constexpr const char* typeName = "animator state";
  static void read(const nlohmann::json& j, AnimatorState& out, ReadContext& ctx);
  static nlohmann::json write(const AnimatorState& s, WriteContext& ctx);
};

template <>
struct FieldTraits<AnimatorTransition> {
  static constexpr const char* typeName = "animator transition";
  static void read(const nlohmann::json& j, AnimatorTransition& out, ReadContext& ctx);
  static nlohmann::json write(const AnimatorTransition& t, WriteContext& ctx);
};

}  // namespace vt
