#pragma once
// The one way both games assemble a level scene document: prefab furniture placed as instances
// with overrides, objects made in code, and the free objects a level file lists. The result
// is an ordinary scene document for the scene loader, which validates all of it.

#include <nlohmann/json.hpp>
#include <string>

namespace vt::levels {

// A prefab instance: {"prefab": NAME, "name": ..., "transform": {"position": [x, y]}}.
class PrefabInstance {
 public:
  PrefabInstance(const std::string& prefab, const std::string& name);
  PrefabInstance& at(float x, float y, float z = 0);
  PrefabInstance& rotation(float degrees);
  PrefabInstance& tag(const std::string& tag);
  PrefabInstance& active(bool active);
  // Sets fields of a component of the object at `path` inside the prefab ("" is its root).
  PrefabInstance& fields(const std::string& path, const std::string& component,
                         nlohmann::json fields);
  // Adds an object under the instance's root.
  PrefabInstance& child(nlohmann::json object);
  const nlohmann::json& doc() const { return j_; }
  operator nlohmann::json() const { return j_; }  // NOLINT: instances stand where objects do

 private:
  nlohmann::json j_;
};

class SceneBuilder {
 public:
  // Appends a top-level object (plain or a prefab instance) and returns it for edits.
  nlohmann::json& add(nlohmann::json object);
  // Appends a level file's `objects` (or null) to `into` (an object list). The ids they
  // declare are renamed into the scope `idScope` together with every "#id" that names them,
  // so several levels of one scene never collide. `label` names the file in messages.
  static void placeLevelObjects(const nlohmann::json* objects, const std::string& idScope,
                                const std::string& label, nlohmann::json& into);
  nlohmann::json& objects() { return objects_; }
  nlohmann::json finish() { return {{"objects", std::move(objects_)}}; }

 private:
  nlohmann::json objects_ = nlohmann::json::array();
};

}  // namespace vt::levels
