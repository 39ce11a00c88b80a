/*
 * Loads the game's assets in a headless engine and gathers the faults as text instead of stopping
 * at the first. checkAssets runs the rows of kChecks in order against one Checker, which carries
 * the problem list, the file count, the known clip names and the names already looked up. Most of
 * the work is a pair of steps: build() constructs a document as staged objects and throws them
 * away, and walk() looks up the sprites, clips and prefabs it names. The clip row must come first,
 * because checkNamed compares clips with the set it fills.
 */
#include "app/asset_check.h"

#include <fstream>
#include <functional>
#include <set>

#include "app/headless_game.h"
#include "engine/audio/synth/standard_clips.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "src/core/scene_names.h"
#include "src/levels/level_files.h"
#include "src/levels/record_reader.h"
#include "src/levels/solution_file.h"
#include "src/rope/levels/level_builder.h"
#include "src/rope/levels/level_layout.h"
#include "src/rope/levels_handler.h"
#include "src/sling/levels/level_layout.h"
#include "src/sling/levels/level_scene.h"

namespace vt::app {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// State shared by all the checks. One instance lasts the whole run, so a bad name reported by one
// row is not reported again by a later one. The game is borrowed and must outlive the checker.
struct Checker {
  Checker(fs::path assetDir, harness::HeadlessGame& headless)
      : assets(std::move(assetDir)), game(headless) {}
  fs::path assets;
  harness::HeadlessGame& game;
  std::vector<std::string> problems;
  std::set<std::string> clips;        // every clip name a file may use
  std::set<std::string> namedAssets;  // sprites, clips and prefabs already checked
  int files = 0;

  void problem(std::string text) { problems.push_back(std::move(text)); }

  // Builds a document invisibly and throws the result away; the loader checks everything. A
  // prefab may name objects of the scenes it is placed in by path ("Canvas/HUD"); those only
  // resolve there.
  void build(const json& doc, const std::string& label, bool scene) {
    World& world = game.engine().world();
    BuildResult built = scene ? buildScene(world, doc, label, game.engine().scenes().prefabs())
                              : buildObject(world, doc, label, game.engine().scenes().prefabs());
    // A prefab error is dropped when it is a dangling reference that does not start with '#':
    // 'Canvas/HUD' passes, '#hud' is still a problem. This matches the loader's wording, so
    // rewording that message would make such prefabs fail.
    bool scenePath = !scene && built.error.find("dangling reference '") != std::string::npos &&
                     built.error.find("dangling reference '#") == std::string::npos;
    if (!built.ok() && !scenePath) problem(built.error);
    if (scene && built.ok()) checkPlayArea(built.roots, label);
    // Discarded last, because checkPlayArea still walks these roots, and after a failed build too.
    world.discardStaged(built.roots);
  }

  // A scene that draws world sprites declares the play area its camera must always show, or
  // some window shapes would cut it off.
  void checkPlayArea(const std::vector<GameObject*>& roots, const std::string& label) {
    // Gathered over all roots before judging, since the camera and the sprites may sit in
    // different trees. One camera with a play area is enough.
    bool worldSprites = false, declared = false, cameras = false;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
      // Returning here skips the whole subtree, so sprites and cameras below a canvas do not count
      // either.
      if (o.getComponent<Canvas>()) return;  // what canvases draw fits by their own rule
      if (o.getComponent<SpriteRenderer>()) worldSprites = true;
      if (auto* camera = o.getComponent<Camera>()) {
        cameras = true;
        declared = declared || !camera->playArea.empty();
      }
      for (Transform* child : o.transform().children()) visit(child->gameObject());
    };
    for (GameObject* root : roots) visit(*root);
    if (worldSprites && cameras && !declared)
      problem(label +
              ": draws world sprites but no camera declares its playArea (see "
              "docs/scene-format.md, Window shapes)");
  }

  // Looks a name up the first time it is seen. The key joins kind and name, so sprite 'hit' and
  // clip 'hit' are checked separately, while a bad sprite used in ten files gives one problem,
  // naming the first user. An empty name passes, and so does a kind other than these three.
  void checkNamed(const std::string& kind, const std::string& name, const std::string& where) {
    if (name.empty() || !namedAssets.insert(kind + ":" + name).second) return;
    if (kind == "sprite") {
      if (!SpriteCatalog::forAssetDir(assets).find(name))
        problem(where + ": sprite '" + name + "' has no art file in art/manifest.json");
    } else if (kind == "clip") {
      if (!clips.count(name)) problem(where + ": clip '" + name + "' is not a known sound");
    } else if (kind == "prefab") {
      std::string error;
      if (!game.engine().scenes().prefabs().find(name, error)) problem(where + ": " + error);
    }
  }

  // Uses the registered component type to tell which strings are asset names: a field's typeName
  // serves as the kind for checkNamed. An unregistered type is skipped quietly here.
  void checkFields(const std::string& type, const json& fields, const std::string& where) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || !fields.is_object()) return;
    for (const FieldInfo* field : info->allFields()) {
      auto value = fields.find(field->name);
      if (value == fields.end() || !value->is_string()) continue;
      checkNamed(field->typeName, value->get<std::string>(), where);
    }
  }

  // Sprites, clips and prefabs named anywhere in an object tree.
  void walk(const json& object, const std::string& where) {
    // Values of the wrong shape are stepped over without a report, as this pass looks only at
    // names; build() judges the structure.
    if (!object.is_object()) return;
    if (auto prefab = object.find("prefab"); prefab != object.end() && prefab->is_string())
      checkNamed("prefab", prefab->get<std::string>(), where);
    if (auto list = object.find("components"); list != object.end() && list->is_array())
      for (const json& c : *list)
        if (c.is_object() && c.contains("type") && c["type"].is_string())
          checkFields(c["type"].get<std::string>(), c, where);
    // An override keeps its values in a nested 'fields' object, while a component keeps them
    // beside its 'type'.
    if (auto list = object.find("overrides"); list != object.end() && list->is_array())
      for (const json& o : *list)
        if (o.is_object() && o.contains("component") && o["component"].is_string())
          checkFields(o["component"].get<std::string>(), o.value("fields", json::object()), where);
    if (auto list = object.find("children"); list != object.end() && list->is_array())
      for (const json& child : *list) walk(child, where);
  }
  void walkList(const json& list, const std::string& where) {
    if (list.is_array())
      for (const json& o : list) walk(o, where);
  }

  // Counts the file even when reading fails, and turns the reader's exception into a problem and a
  // null document. Callers skip a null, so an unreadable file is reported once.
  json readJson(const fs::path& file, const std::string& label) {
    ++files;
    try {
      return levels::readDataFile(file, label).root().toJson();
    } catch (const std::exception& e) {
      problem(e.what());
      return nullptr;
    }
  }
};

// Lists the .json files at any depth. A folder that does not exist sets ec, which gives an empty
// list rather than an exception. Sorting keeps the report's order independent of the file
// system's.
std::vector<fs::path> jsonFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

std::string labelOf(const fs::path& file, const fs::path& base) {
  return fs::relative(file, base).generic_string();
}

void checkClipNames(Checker& c) {
  for (const auto& [name, clip] : audio::synth::makeStandardClips()) c.clips.insert(name);
  fs::path file = c.assets / "sounds" / "clip_names.json";
  json names = c.readJson(file, "sounds/clip_names.json");
  if (!names.is_object()) return;
  // Copied before any alias is added, so an alias that points to another alias is refused whatever
  // their order in the file.
  std::set<std::string> synthesised = c.clips;
  for (const auto& [name, target] : names.items()) {
    // Keys that start with '//' are remarks inside the JSON, not clip names.
    if (name.rfind("//", 0) == 0) continue;
    if (!target.is_string() || !synthesised.count(target.get<std::string>()))
      c.problem("sounds/clip_names.json: " + name + ": " + target.dump() +
                " is not a synthesised clip");
    // Added even when its target is bad: the fault is reported here, and uses of the name do not
    // repeat it.
    c.clips.insert(name);
  }
}

void checkSceneFiles(Checker& c) {
  for (const fs::path& file : jsonFiles(c.assets / "scenes")) {
    std::string label = labelOf(file, c.assets);
    json doc = c.readJson(file, label);
    if (doc.is_null()) continue;
    c.build(doc, label, true);
    // The walk does not depend on the build's result, so a scene that fails to build still has its
    // names checked in the same run.
    if (doc.is_object()) c.walkList(doc.value("objects", json::array()), label);
  }
}

void checkPrefabFiles(Checker& c) {
  for (const fs::path& file : jsonFiles(c.assets / "prefabs")) {
    std::string label = labelOf(file, c.assets);
    json doc = c.readJson(file, label);
    if (doc.is_null()) continue;
    c.build(doc, label, false);
    // A prefab document is itself one object, so it is walked directly, where a scene hands over
    // its 'objects' list.
    c.walk(doc, label);
  }
}

// Each level file on its own, so a fault in a level's objects names that file.
void checkLevelFiles(Checker& c) {
  for (const char* game : {rope::levels::kGame, sling::levels::kGame})
    for (const std::string& stray : levels::strayLevelFiles(c.assets, game))
      c.problem(stray + ": not a level file (levels are named by number, NNN.json)");
  for (int n : rope::levels::levelNumbers(c.assets)) {
    ++c.files;
    std::string label = levels::levelFileLabel(rope::levels::kGame, n);
    try {
      rope::levels::LevelLayout level = rope::levels::loadLevel(c.assets, n);
      // The level's object is wrapped in a minimal scene document so that the scene builder can
      // check it.
      c.build({{"objects", json::array({rope::levels::levelObject(level)})}}, label, true);
      c.walkList(level.objects, label);
    } catch (const std::exception& e) {
      c.problem(e.what());
    }
  }
  for (int n : sling::levels::levelNumbers(c.assets)) {
    ++c.files;
    std::string label = levels::levelFileLabel(sling::levels::kGame, n);
    try {
      sling::levels::LevelLayout level = sling::levels::loadLevel(c.assets, n);
      c.build(sling::levels::buildLevelScene(level), label, true);
      // Names are looked up in the level's own two lists, not in the scene built around them.
      c.walkList(level.canvas, label);
      c.walkList(level.objects, label);
    } catch (const std::exception& e) {
      c.problem(e.what());
    }
  }
}

// Compares the solution table with the level files in both directions: a solution without a level
// and a level without a solution are each a problem.
void checkSolutions(Checker& c) {
  for (const char* game : {rope::levels::kGame, sling::levels::kGame}) {
    std::string label = levels::solutionFileLabel(game);
    ++c.files;
    levels::SolutionTable table;
    try {
      table = levels::readSolutions(c.assets / label, label);
    } catch (const std::exception& e) {
      c.problem(e.what());
      // Going on with an empty table would report each level as unsolved, so this game ends with
      // the one real fault.
      continue;
    }
    // The binary_search below needs these numbers in ascending order.
    std::vector<int> files = levels::levelNumbers(c.assets, game);
    for (const auto& [level, solution] : table)
      if (!std::binary_search(files.begin(), files.end(), level))
        c.problem(label + ": levels." + std::to_string(level) + ": no level file " +
                  levels::levelFileLabel(game, level));
    for (int level : files)
      if (!table.count(level))
        c.problem(levels::levelFileLabel(game, level) + ": no stored solution in " + label);
  }
}

void checkGeneratedScenes(Checker& c) {
  // These scenes are not read as files here, so they do not add to the file count, and the label
  // carries the scene's name instead of a path.
  for (const std::string& name : c.game.engine().scenes().generatedScenes()) {
    json doc;
    std::string error;
    if (!c.game.engine().scenes().sceneDocument(name, doc, error)) {
      // Level file faults are already listed by name.
      if (error.find("levels/") == std::string::npos) c.problem(error);
      continue;
    }
    std::string label = "scene '" + name + "'";
    c.build(doc, label, true);
    c.walkList(doc.value("objects", json::array()), label);
  }
}

// Scene names the code hands to a load: each must be a file or a generated scene.
void checkSceneNamesInCode(Checker& c) {
  std::vector<std::string> names(scene_names::kAll.begin(), scene_names::kAll.end());
  // Rope scene names come from a function of the level number; three levels are sampled here.
  for (int level : {1, 31, 61}) names.push_back(rope::LevelsHandler_Gibbet::levelSceneFor(level));
  for (const std::string& name : names)
    if (!c.game.engine().scenes().hasScene(name))
      c.problem("code: scene '" + name + "' is loaded by the game but does not exist");
}

// One row of the table. A plain function pointer is enough because the state travels in the
// Checker; 'what' prefixes the problem recorded when run throws.
struct Check {
  const char* what;
  void (*run)(Checker&);
};

// Clip names first: the walks of the other files check against them.
const Check kChecks[] = {
    {"clip names", checkClipNames},
    {"scene files", checkSceneFiles},
    {"prefab files", checkPrefabFiles},
    {"level files", checkLevelFiles},
    {"solution files", checkSolutions},
    {"generated scenes", checkGeneratedScenes},
    {"scene names in code", checkSceneNamesInCode},
};

}  // namespace

int checkAssets(const fs::path& assetDir, std::ostream& out) {
  // The loader logs each refusal too; the list below is the report.
  LogSink previous = setLogSink([](LogLevel, std::string_view, std::string_view) {});
  // Created after the sink is silenced, so messages from its start-up are swallowed as well.
  harness::HeadlessGame game({.assetDir = assetDir});
  Checker checker(assetDir, game);
  for (const Check& check : kChecks) {
    // Caught per row, so an exception in one check becomes a problem and the remaining checks
    // still run.
    try {
      check.run(checker);
    } catch (const std::exception& e) {
      checker.problem(std::string(check.what) + ": " + e.what());
    }
  }
  // Put back by hand, so an early return added above this line would leave the process without its
  // log.
  setLogSink(previous);
  for (const std::string& p : checker.problems) out << p << "\n";
  if (checker.problems.empty()) {
    out << "assets ok: " << checker.files << " files\n";
    return 0;
  }
  out << checker.problems.size() << " problem" << (checker.problems.size() == 1 ? "" : "s")
      << " in the assets\n";
  return 1;
}

}  // namespace vt::app
