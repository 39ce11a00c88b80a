/*
 * Builds scene documents as JSON. Chained setters fill in the object of one prefab instance, and a
 * builder gathers finished objects in a list that keeps their order. Objects from a level file
 * take two passes: the first gathers the ids declared by the whole list, the second renames them
 * in a copy of each object, so a reference may name an object that comes later in the list.
 */
#include "src/levels/scene_builder.h"

#include <set>

#include "src/levels/record_reader.h"

namespace vt::levels {

using nlohmann::json;

PrefabInstance::PrefabInstance(const std::string& prefab, const std::string& name)
    : j_{{"prefab", prefab}, {"name", name}} {}

PrefabInstance& PrefabInstance::at(float x, float y, float z) {
  // A z of exactly 0 is left out: (1, 2, 0) gives [1, 2], while (1, 2, 3) gives [1, 2, 3].
  j_["transform"]["position"] = z == 0 ? json::array({x, y}) : json::array({x, y, z});
  return *this;
}

PrefabInstance& PrefabInstance::rotation(float degrees) {
  j_["transform"]["rotation"] = degrees;
  return *this;
}

PrefabInstance& PrefabInstance::tag(const std::string& tag) {
  j_["tag"] = tag;
  return *this;
}

PrefabInstance& PrefabInstance::active(bool active) {
  j_["active"] = active;
  return *this;
}

PrefabInstance& PrefabInstance::fields(const std::string& path, const std::string& component,
                                       json fields) {
  // The first call finds no "overrides"; indexing creates it as null and push_back turns null into
  // a list.
  j_["overrides"].push_back({{"path", path}, {"component", component}, {"fields", fields}});
  return *this;
}

PrefabInstance& PrefabInstance::child(json object) {
  j_["children"].push_back(std::move(object));
  return *this;
}

json& SceneBuilder::add(json object) {
  objects_.push_back(std::move(object));
  // The reference points into the list's storage, so a later add() may invalidate it; finish the
  // edits first.
  return objects_.back();
}

namespace {
// Follows only "children", so an "id" inside other nested data does not count as declared.
void collectIds(const json& node, std::set<std::string>& ids) {
  if (node.is_object()) {
    if (auto id = node.find("id"); id != node.end() && id->is_string())
      ids.insert(id->get<std::string>());
    if (auto children = node.find("children"); children != node.end() && children->is_array())
      for (const json& child : *children) collectIds(child, ids);
  }
}

void scopeIds(json& node, const std::set<std::string>& ids, const std::string& scope) {
  if (node.is_object()) {
    for (auto& [key, value] : node.items()) {
      // Strings under other keys go through the "#" rule instead, so a plain name equal to an id
      // stays as it is.
      if (key == "id" && value.is_string() && ids.count(value.get<std::string>()))
        value = scope + value.get<std::string>();
      else
        scopeIds(value, ids, scope);
    }
  } else if (node.is_array()) {
    for (json& item : node) scopeIds(item, ids, scope);
  } else if (node.is_string()) {
    const std::string& s = node.get_ref<const std::string&>();
    // With scope "a/" and a declared id "door", "#door" becomes "#a/door"; "#lamp" stays when no
    // object declares lamp. A lone "#" is ignored.
    if (s.size() > 1 && s[0] == '#' && ids.count(s.substr(1))) node = "#" + scope + s.substr(1);
  }
}
}  // namespace

void SceneBuilder::placeLevelObjects(const json* objects, const std::string& idScope,
                                     const std::string& label, json& into) {
  if (!objects || objects->is_null()) return;
  if (!objects->is_array())
    throw FileError(label, "objects", std::string("expected a list, got ") + objects->type_name());
  std::set<std::string> ids;
  for (size_t i = 0; i < objects->size(); ++i) {
    if (!(*objects)[i].is_object())
      throw FileError(label, "objects[" + std::to_string(i) + "]", "expected an object");
    collectIds((*objects)[i], ids);
  }
  // Iterates by value, so the caller's document keeps its original ids.
  for (json object : *objects) {
    scopeIds(object, ids, idScope);
    into.push_back(std::move(object));
  }
}

}  // namespace vt::levels
