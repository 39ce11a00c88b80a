#pragma once
// The driver's `dump`: one JSON object with the scene, the clock, every registered static
// class, the store and the object tree (optionally only paths under a prefix).

#include <nlohmann/json.hpp>
#include <string_view>

namespace vt {
class Engine;
class GameObject;
}  // namespace vt

namespace vt::app {

nlohmann::json dumpState(Engine& engine, std::string_view pathPrefix = {});
// One object as the dump shows it.
nlohmann::json dumpObject(const GameObject& object);

}  // namespace vt::app
