#pragma once
// Opening scenes by name. A scene comes from a generator registered in code (for content
// expanded from compact tables) or from <assets>/scenes/NAME.json. A plain load is prepared at
// once and switches at the end of the frame (or, with plainLoadsWaitUntilReady, once ready). A
// background load reads the scene in one frame, parses it in the next, then builds its objects a
// few at a time within a small time budget per frame while the current scene keeps running,
// reporting progress 0 -> 0.9, and switches once it is built and activation is allowed. A scene
// that fails to build is refused with a message and the current scene keeps running.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/scene_loader.h"

namespace vt {

class World;

class AsyncLoad {
 public:
  const std::string& sceneName() const { return scene_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // While false the prepared scene waits at 0.9 instead of switching.
  bool allowSceneActivation = true;
  // Stops the load before its switch: what it built is freed at the next frame and it then
  // reads as failed ("cancelled"). A finished load is left alone.
  void cancel() { cancelled_ = !done_; }

 private:
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
  int stage_ = 0;
  bool cancelled_ = false;
  std::string text_;
  nlohmann::json doc_;
  std::string label_;
  std::unique_ptr<SceneBuild> build_;
  std::vector<GameObject*> staged_;
};
using AsyncLoadPtr = std::shared_ptr<AsyncLoad>;

class SceneManager {
 public:
  SceneManager(World& world, std::filesystem::path assetDir);
  ~SceneManager();

  using Generator = std::function<nlohmann::json()>;
  void registerScene(const std::string& name, Generator generator);
  // A scene whose document is kept elsewhere and only read by a load (a cache of built level
  // scenes): a plain load builds from it without a copy.
  using SharedGenerator = std::function<std::shared_ptr<const nlohmann::json>()>;
  void registerSharedScene(const std::string& name, SharedGenerator generator);
  bool hasScene(const std::string& name) const;
  // The names of the scenes made by generators, in name order (asset checks, previews).
  std::vector<std::string> generatedScenes() const;
  // The document a load of `name` would build, without building it; false with `error`.
  bool sceneDocument(const std::string& name, nlohmann::json& doc, std::string& error) const;

  bool loadScene(const std::string& name);
  AsyncLoadPtr loadSceneAsync(const std::string& name);
  const std::string& activeSceneName() const { return active_; }
  // The message of the last refused scene, for the driver and the app.
  const std::string& lastError() const { return lastError_; }
  // Loads refused since start (bad files, unknown names); bots and replays expect 0.
  uint64_t refusedLoads() const { return refusedLoads_; }
  PrefabLibrary& prefabs() { return prefabs_; }
  const std::filesystem::path& assetDir() const { return assetDir_; }

  // Time a background load may spend building objects in one frame.
  std::chrono::steady_clock::duration backgroundBudget = std::chrono::microseconds(2500);
  // When set, a plain load that replaces a running scene is built at once but switches, as a
  // background load does, only once stagedReady says what it needs is made (its sprites, made
  // on a worker); the old scene keeps running and drawing meanwhile. For a player's window:
  // headless and repeatable runs leave it off, so a plain load switches at the end of its frame.
  bool plainLoadsWaitUntilReady = false;

  // Told of every scene built and not yet live; a background load switches only once
  // stagedReady (if set) says so.
  std::function<void(const std::vector<GameObject*>& roots, bool background)> onStaged;
  std::function<bool()> stagedReady;

  // Frame hooks for the engine.
  void advanceBackgroundLoads();
  // Switches to a prepared scene; returns the new scene's name, or empty.
  std::string applyPendingSwitch();

 private:
  // A file gives `text`; a generator `doc`, or `shared` when its document is kept elsewhere.
  bool readSource(const std::string& name, std::string& text, nlohmann::json& doc,
                  std::shared_ptr<const nlohmann::json>& shared, std::string& label,
                  std::string& error) const;
  bool parse(const std::string& label, std::string text, JsonText& doc, std::string& error) const;
  void refuse(const std::string& error);
  void dropPending();

  World& world_;
  std::filesystem::path assetDir_;
  PrefabLibrary prefabs_;
  std::map<std::string, std::variant<Generator, SharedGenerator>, std::less<>> generators_;
  std::string active_;
  std::string lastError_;
  uint64_t refusedLoads_ = 0;
  struct Pending {
    std::string name;
    std::vector<GameObject*> roots;
    AsyncLoadPtr async;
    bool waitUntilReady = false;  // a plain load held until stagedReady
  };
  std::unique_ptr<Pending> pending_;
  std::vector<AsyncLoadPtr> loading_;
};

}  // namespace vt
