#pragma once
// Builds objects from scene and prefab JSON. Everything is validated while the objects are
// built invisibly (staged); a bad file is rejected whole with its file name, object path and
// field, and nothing of it ever runs.
//
// Format (docs/scene-format.md):
//   {"objects": [ OBJECT, ... ]}                          a scene
//   OBJECT = {"name", "id", "tag", "layer", "active", "transform": {"position", "rotation",
//             "scale"}, "components": [{"type": "Name", "enabled": bool, FIELD: VALUE...}],
//             "children": [OBJECT...]}
//          | {"prefab": "folder/Name", ...same keys as overrides of the instance root...,
//             "overrides": [{"path": "Child/Sub", "component": "Type", "fields": {...}},
//                           {"path": "Child", "active": false}]}

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json_text.h"

namespace vt {

class GameObject;
class World;

// Limits a scene or prefab file must keep, checked while it is built: nesting depth (objects and
// prefab instances), objects in one build after prefab expansion, and the size of any position,
// angle or scale component.
inline constexpr int kMaxSceneDepth = 128;
inline constexpr size_t kMaxSceneObjects = 50'000;  // the biggest scene holds about 1,300
inline constexpr float kMaxSceneCoordinate = 1e6f;

// Prefab documents by name, read from <assets>/prefabs/NAME.json through the flat reader and
// kept parsed.
class PrefabLibrary {
 public:
  explicit PrefabLibrary(std::filesystem::path prefabDir) : dir_(std::move(prefabDir)) {}
  // The prefab's parsed file (its root object), or null with an error message.
  const JsonText* find(const std::string& name, std::string& error);
  // Prefabs made by code (compact tables expanded at start) rather than files.
  void add(const std::string& name, const nlohmann::json& root);
  // Drops the prefabs read from files, so the next use reads them again (a designer's edit).
  void forgetFiles();
  // The parsed object `{"prefab": name}`, made once per name: what instantiate builds from.
  const JsonText& instanceOf(const std::string& name);

 private:
  std::filesystem::path dir_;
  // Files are parsed once per process and shared (read only) by every library until they
  // change; the solvers start an engine per replay.
  std::map<std::string, std::shared_ptr<const JsonText>, std::less<>> cache_;
  std::set<std::string, std::less<>> added_;
  std::map<std::string, JsonText, std::less<>> instances_;
};

struct BuildResult {
  std::vector<GameObject*> roots;  // staged; commit or discard them
  std::string error;               // empty on success
  bool ok() const { return error.empty(); }
};

// Builds the objects of a scene document (`{"objects": [...]}`) as staged roots.
BuildResult buildScene(World& world, const nlohmann::json& doc, const std::string& fileLabel,
                       PrefabLibrary& prefabs);
// The same from a parsed scene file, read without a nlohmann document in between.
BuildResult buildScene(World& world, const JsonText& doc, const std::string& fileLabel,
                       PrefabLibrary& prefabs);
// Builds one object tree (a prefab root or a copy) as a staged root.
BuildResult buildObject(World& world, const nlohmann::json& object, const std::string& fileLabel,
                        PrefabLibrary& prefabs);
// Builds an instance of the named prefab as the object `{"prefab": name}` does.
BuildResult buildPrefab(World& world, const std::string& prefabName, const std::string& fileLabel,
                        PrefabLibrary& prefabs);

// The same build spread over several calls, for background loads: each step builds objects
// of the file until its time budget is spent; the last one resolves the references. An
// unfinished or untaken build frees what it staged.
class SceneBuild {
 public:
  SceneBuild(World& world, nlohmann::json doc, const std::string& fileLabel,
             PrefabLibrary& prefabs);
  SceneBuild(World& world, JsonText doc, const std::string& fileLabel, PrefabLibrary& prefabs);
  ~SceneBuild();
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

  // True once the build is over (done or refused); take() then gives the result.
  bool step(std::chrono::steady_clock::duration budget);
  // Share of the file's objects built, 0..1.
  float fraction() const;
  BuildResult take();

 private:
  struct State;
  World& world_;
  std::unique_ptr<State> state_;
  BuildResult result_;
  bool finished_ = false;
};

// Writes an object tree as OBJECT JSON. References inside the tree become "#n" ids; those
// leaving it become engine handles, so a copy still points at the same outside objects.
nlohmann::json serializeObject(const GameObject& root);

// Rejects names that could leave the asset folders ("..", absolute paths, backslashes).
bool isSafeAssetName(const std::string& name, bool allowFolders);

}  // namespace vt
