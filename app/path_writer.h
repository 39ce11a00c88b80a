#pragma once
// Writes object references as the target's path, for the dump and the state hash, which must
// not depend on ids that change between runs.

#include <nlohmann/json.hpp>

#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"

namespace vt::app {

class PathWriter final : public WriteContext {
 public:
  nlohmann::json objectRef(const GameObject* target) override {
    return target ? nlohmann::json(target->transform().path()) : nlohmann::json();
  }
};

}  // namespace vt::app
