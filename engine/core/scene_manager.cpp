/*
 * Turns a scene name into objects and swaps them in for the running scene. loadScene reads, parses
 * and builds within the call, while a background load takes the same steps as numbered stages,
 * moved on by advanceBackgroundLoads. Both end in pending_, a single slot, so a newer load
 * replaces one that has not switched yet. applyPendingSwitch empties that slot: it destroys the
 * old scene's objects and commits the staged roots. Failures on the way go through refuse, which
 * leaves the active scene alone.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/reader_error.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace vt {

using nlohmann::json;

// prefabs_ is built from the member, since the parameter has been moved from by then; this needs
// assetDir_ to stay declared before prefabs_.
SceneManager::SceneManager(World& world, std::filesystem::path assetDir)
    : world_(world), assetDir_(std::move(assetDir)), prefabs_(assetDir_ / "prefabs") {}

SceneManager::~SceneManager() {
  // Roots still waiting to switch are handed back to the world, so the World must outlive this
  // manager.
  dropPending();
}

// Both kinds of generator share one map, so registering a name again replaces the earlier entry,
// whichever kind it was.
void SceneManager::registerScene(const std::string& name, Generator generator) {
  generators_[name] = std::move(generator);
}

void SceneManager::registerSharedScene(const std::string& name, SharedGenerator generator) {
  generators_[name] = std::move(generator);
}

// Says only that a source exists, not that it parses or builds. The name is checked before it
// becomes part of a path; a generator's name needs no such check.
bool SceneManager::hasScene(const std::string& name) const {
  if (generators_.count(name)) return true;
  return isSafeAssetName(name, false) &&
         std::filesystem::exists(assetDir_ / "scenes" / (name + ".json"));
}

std::vector<std::string> SceneManager::generatedScenes() const {
  std::vector<std::string> names;
  for (const auto& [name, generator] : generators_) names.push_back(name);
  return names;
}

bool SceneManager::sceneDocument(const std::string& name, json& doc, std::string& error) const {
  std::string text, label;
  std::shared_ptr<const json> shared;
  if (!readSource(name, text, doc, shared, label, error)) return false;
  // The caller gets a copy of its own, as the shared document is const and kept elsewhere.
  if (shared) doc = *shared;
  if (text.empty()) return true;
  JsonText parsed;
  if (!parse(label, std::move(text), parsed, error)) return false;
  doc = parsed.root().toJson();
  return true;
}

bool SceneManager::readSource(const std::string& name, std::string& text, json& doc,
                              std::shared_ptr<const json>& shared, std::string& label,
                              std::string& error) const {
  // A generator wins over a file of the same name.
  if (auto it = generators_.find(name); it != generators_.end()) {
    label = "scene '" + name + "'";
    try {
      if (auto* plain = std::get_if<Generator>(&it->second)) {
        doc = (*plain)();
      } else {
        shared = std::get<SharedGenerator>(it->second)();
        if (!shared) {
          error = label + ": the generator gave no document";
          return false;
        }
      }
    } catch (...) {
      error = label + ": the generator failed: " + describeCurrentException();
      return false;
    }
    return true;
  }
  if (!isSafeAssetName(name, false)) {
    error = "scene '" + name + "': not a valid scene name";
    return false;
  }
  std::filesystem::path file = assetDir_ / "scenes" / (name + ".json");
  label = "scenes/" + name + ".json";
  // Binary mode keeps the bytes read equal to the size asked for below, with no line-end
  // translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "scene '" + name + "': no such scene (looked for " + file.string() + ")";
    return false;
  }
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "scene '" + name + "': cannot read " + file.string() + ": " + ec.message();
    return false;
  }
  text.resize(size);
  // A file that became shorter after its size was taken fails here instead of leaving a tail of
  // zero bytes in the text.
  if (!in.read(text.data(), std::streamsize(size))) {
    error = "scene '" + name + "': cannot read " + file.string();
    return false;
  }
  return true;
}

// The parser can fail in two ways, by returning false with a problem or by throwing; both end as
// one message that starts from the label.
bool SceneManager::parse(const std::string& label, std::string text, JsonText& doc,
                         std::string& error) const {
  std::string problem;
  try {
    if (doc.parse(std::move(text), problem)) return true;
  } catch (...) {
    problem = "not valid JSON: " + describeCurrentException();
  }
  // Bad syntax and a number too large for a double are the same refusal.
  error = readerErrorText(label, "", problem);
  return false;
}

void SceneManager::refuse(const std::string& error) {
  lastError_ = error;
  ++refusedLoads_;
  logError("scene", "{}", error);
}

void SceneManager::dropPending() {
  if (!pending_) return;
  world_.discardStaged(pending_->roots);
  // The handle may still be held by the code that started the load, so it is told why its scene
  // will not come.
  if (pending_->async && !pending_->async->done_)
    pending_->async->error_ = "replaced by another load";
  pending_.reset();
}

bool SceneManager::loadScene(const std::string& name) {
  std::string text, label, error;
  json doc;
  std::shared_ptr<const json> shared;
  if (!readSource(name, text, doc, shared, label, error)) {
    refuse(error);
    return false;
  }
  // A file is built straight from its parsed text; a generator gives a document.
  JsonText parsed;
  bool fromText = !text.empty();
  if (fromText && !parse(label, std::move(text), parsed, error)) {
    refuse(error);
    return false;
  }
  BuildResult built = fromText ? buildScene(world_, parsed, label, prefabs_)
                               : buildScene(world_, shared ? *shared : doc, label, prefabs_);
  if (!built.ok()) {
    refuse(built.error);
    return false;
  }
  // Dropped only now that the new scene is built, so a refused load leaves an earlier pending one
  // in place.
  dropPending();
  // The first scene has nothing to show meanwhile: it is made ready at once.
  bool wait = plainLoadsWaitUntilReady && !active_.empty();
  pending_ = std::make_unique<Pending>(Pending{name, std::move(built.roots), nullptr, wait});
  if (onStaged) onStaged(pending_->roots, wait);
  return true;
}

// Only queues the load. A bad name is not noticed here: it shows as an error on the handle after
// the next advanceBackgroundLoads.
AsyncLoadPtr SceneManager::loadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene_ = name;
  loading_.push_back(op);
  return op;
}

void SceneManager::advanceBackgroundLoads() {
  for (auto& op : loading_) {
    if (op->done_ || op->failed()) continue;
    // A cancel is acted on before the stage runs, whichever stage that is. It skips refuse, so it
    // does not count among the refused loads.
    if (op->cancelled_) {
      op->error_ = "cancelled";
      op->build_.reset();
      world_.discardStaged(op->staged_);
      op->staged_.clear();
      continue;
    }
    std::string error;
    // Inside the switch, "continue" means this load is fine until the next call, and "break" means
    // it failed and falls to the error lines below.
    switch (op->stage_) {
      case 0:  // read (a generated scene is made here)
      {
        std::shared_ptr<const json> shared;
        if (!readSource(op->scene_, op->text_, op->doc_, shared, op->label_, error)) break;
        // A background build frees what it has built as it goes: it needs its own copy.
        if (shared) op->doc_ = *shared;
      }
        op->progress_ = 0.3f;
        op->stage_ = 1;
        continue;
      case 1:  // parse
        if (!op->text_.empty()) {
          JsonText parsed;
          if (!parse(op->label_, std::move(op->text_), parsed, error)) break;
          op->build_ =
              std::make_unique<SceneBuild>(world_, std::move(parsed), op->label_, prefabs_);
        } else {
          op->build_ =
              std::make_unique<SceneBuild>(world_, std::move(op->doc_), op->label_, prefabs_);
        }
        op->text_.clear();
        op->doc_ = nullptr;
        op->progress_ = 0.6f;
        op->stage_ = 2;
        continue;
      case 2: {  // build, staged, a slice per frame
        if (!op->build_->step(backgroundBudget)) {
          // Building covers 0.6 to 0.9 of the progress: half the objects built reads as 0.6 + 0.3
          // * 0.5 = 0.75.
          op->progress_ = 0.6f + 0.3f * op->build_->fraction();
          continue;
        }
        BuildResult built = op->build_->take();
        op->build_.reset();
        if (!built.ok()) {
          error = built.error;
          break;
        }
        op->staged_ = std::move(built.roots);
        op->progress_ = 0.9f;
        op->stage_ = 3;
        // Told one call before stage 3 first asks stagedReady, so the listener can start making
        // what the scene needs.
        if (onStaged) onStaged(op->staged_, true);
        continue;
      }
      case 3:  // prepared: hand over once activation is allowed and what it needs is made
        if (op->allowSceneActivation && (!stagedReady || stagedReady())) {
          dropPending();
          // waitUntilReady stays false because stagedReady has just been asked. If two loads get
          // here in one pass, the later one drops the earlier.
          pending_ = std::make_unique<Pending>(Pending{op->scene_, std::move(op->staged_), op});
          op->stage_ = 4;
        }
        continue;
      default:
        continue;
    }
    op->error_ = error;
    refuse(error);
  }
  // A load at stage 4 lives on through pending_, which holds its own reference.
  std::erase_if(loading_, [](const AsyncLoadPtr& op) { return op->failed() || op->stage_ >= 4; });
}

std::string SceneManager::applyPendingSwitch() {
  if (!pending_) return {};
  if (pending_->async && pending_->async->cancelled_) {
    // Keeps the handle alive past dropPending, which frees pending_ and writes its own "replaced"
    // message; the right one is set after it.
    AsyncLoadPtr cancelled = pending_->async;
    dropPending();
    cancelled->error_ = "cancelled";
    return {};
  }
  if (pending_->waitUntilReady && stagedReady && !stagedReady()) return {};
  // Emptied before any scene code runs, so a load asked for by the new scene's Awake lands in a
  // free slot and is not lost.
  std::unique_ptr<Pending> p = std::move(pending_);
  world_.destroySceneObjects();
  active_ = p->name;  // the new scene's Awake already sees its own name
  world_.commitStaged(p->roots);
  if (p->async) {
    p->async->progress_ = 1.0f;
    p->async->done_ = true;
  }
  return active_;
}

}  // namespace vt
