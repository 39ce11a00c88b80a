#pragma once
// A scene field naming a sound clip ("bow_twang"); the audio system resolves the name when the
// clip is played. An empty name is "no clip".

#include <string>

#include "engine/core/field_traits.h"

namespace vt {

struct AudioClipRef {
  std::string name;
  bool valid() const { return !name.empty(); }
  bool operator==(const AudioClipRef&) const = default;
};

template <>
struct FieldTraits<AudioClipRef> {
  static constexpr const char* typeName = "clip";
  static void read(const nlohmann::json& j, AudioClipRef& out, ReadContext& ctx) {
    if (j.is_null())
      out = {};
    else if (j.is_string())
      out = {j.get<std::string>()};
    else
      ctx.fail("expected a clip name");
  }
  static nlohmann::json write(const AudioClipRef& clip, WriteContext&) {
    return clip.valid() ? nlohmann::json(clip.name) : nlohmann::json();
  }
};

}  // namespace vt
