#include "engine/core/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/reader_error.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace vt {

using nlohmann::json;

bool isSafeAssetName(const std::string& name, bool allowFolders) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  if (name.find('\0') != std::string::npos) return false;
  if (!allowFolders && name.find('/') != std::string::npos) return false;
  std::stringstream parts(name);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

namespace {
// A prefab file parsed once per process and kept while its stamp (change time, size) holds.
std::shared_ptr<const json> sharedPrefabFile(const std::filesystem::path& file,
                                             std::string& error) {
  struct Entry {
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    std::shared_ptr<const json> doc;
  };
  static std::mutex mutex;
  static std::map<std::filesystem::path, Entry> files;
  std::error_code ec;
  auto time = std::filesystem::last_write_time(file, ec);
  std::uintmax_t size = ec ? 0 : std::filesystem::file_size(file, ec);
  if (ec) {
    error = "unknown prefab file (no file " + file.string() + ")";
    return nullptr;
  }
  std::lock_guard lock(mutex);
  Entry& entry = files[file];
  if (entry.doc && entry.time == time && entry.size == size) return entry.doc;
  entry.doc.reset();
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  json doc;
  try {
    doc = json::parse(in);
  } catch (...) {
    error = readerErrorText(file.string(), "", "not valid JSON: " + describeCurrentException());
    return nullptr;
  }
  if (!doc.is_object()) {
    error = readerErrorText(file.string(), "", "must hold a JSON object");
    return nullptr;
  }
  entry = {time, size, std::make_shared<const json>(std::move(doc))};
  return entry.doc;
}
}  // namespace

const json* PrefabLibrary::find(const std::string& name, std::string& error) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
  if (!isSafeAssetName(name, true)) {
    error = "prefab name '" + name + "' is not a valid asset name";
    return nullptr;
  }
  std::filesystem::path file = dir_ / (name + ".json");
  if (!std::filesystem::is_regular_file(file)) {
    error = "unknown prefab '" + name + "' (no file " + file.string() + ")";
    return nullptr;
  }
  std::shared_ptr<const json> doc = sharedPrefabFile(file, error);
  if (!doc) return nullptr;
  return cache_.emplace(name, std::move(doc)).first->second.get();
}

void PrefabLibrary::add(const std::string& name, json root) {
  cache_[name] = std::make_shared<const json>(std::move(root));
  added_.insert(name);
}

void PrefabLibrary::forgetFiles() {
  std::erase_if(cache_, [this](const auto& entry) { return !added_.count(entry.first); });
}

namespace {

// One id namespace: a file, or one prefab instance inside it.
struct Scope {
  std::map<std::string, GameObject*, std::less<>> ids;
};

struct DeferredRef {
  json ref;
  std::function<std::string(GameObject*)> assign;
  std::shared_ptr<Scope> scope;
  std::string where;
};

class Builder final : public ReadContext {
 public:
  Builder(World& world, std::string file, PrefabLibrary& prefabs)
      : world_(world), file_(std::move(file)), prefabs_(prefabs) {}

  void fail(std::string message) override {
    if (error_.empty()) error_ = location() + ": " + message;
  }

  void deferObjectRef(const json& ref, std::function<std::string(GameObject*)> assign) override {
    refs_.push_back({ref, std::move(assign), scope_, location()});
  }

  GameObject* build(const json& obj, GameObject* parent, const std::string& parentPath) {
    if (!error_.empty()) return nullptr;
    if (!obj.is_object()) {
      where_ = parentPath.empty() ? "(root)" : parentPath;
      fail("an object must be a JSON object");
      return nullptr;
    }
    // The builder recurses once per level; the cap keeps the stack bounded whatever the file.
    if (depth_ >= kMaxSceneDepth) {
      where_ = parentPath;
      fail(fmt::format("objects nest deeper than {} levels", kMaxSceneDepth));
      return nullptr;
    }
    ++depth_;
    GameObject* built = member(obj, "prefab") ? buildPrefabInstance(obj, parent, parentPath)
                                              : buildPlain(obj, parent, parentPath);
    --depth_;
    return built;
  }

  bool resolveRefs() {
    for (DeferredRef& d : refs_) {
      if (!error_.empty()) return false;
      auto fail = [&](const std::string& message) { error_ = d.where + ": " + message; };
      GameObject* target = nullptr;
      if (d.ref.is_null()) {
        target = nullptr;
      } else if (d.ref.is_string()) {
        std::string s = d.ref.get<std::string>();
        target = s.size() > 1 && s[0] == '#' ? lookupId(*d.scope, s.substr(1)) : lookupPath(s);
        if (!target) {
          fail("dangling reference '" + s + "'");
          return false;
        }
      } else if (isHandle(d.ref)) {
        target = world_.object(
            {d.ref["$handle"][0].get<uint32_t>(), d.ref["$handle"][1].get<uint32_t>()});
        if (!target) continue;  // the outside object is gone: the copy's reference is empty
      } else {
        fail("a reference must be null, a path or \"#id\"");
        return false;
      }
      std::string problem = d.assign(target);
      if (!problem.empty()) {
        fail(problem);
        return false;
      }
    }
    return error_.empty();
  }

  const std::string& error() const { return error_; }
  std::vector<GameObject*> roots;

  // An object of the file still to build, for builds spread over several calls.
  struct Work {
    const json* object;
    GameObject* parent;
    std::string parentPath;
    int depth = 0;  // nesting of the parent, so a spread build keeps the depth cap
  };
  GameObject* buildQueued(const Work& w) {
    depth_ = w.depth;
    GameObject* built = build(*w.object, w.parent, w.parentPath);
    depth_ = 0;
    return built;
  }
  // When set, the children of the file's own objects go to this stack instead of being built
  // at once (those inside a prefab are always built with their instance).
  std::vector<Work>* queue = nullptr;
  // Objects of the file itself built so far (a prefab instance counts once).
  size_t fileObjectsBuilt = 0;

 private:
  // The "name" key when it is a string; a wrong kind is reported by applyObjectKeys.
  static std::string nameOr(const json& obj, const std::string& fallback) {
    auto it = obj.find("name");
    return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
  }

  static std::string childPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
  }

  // {"$handle": [index, generation]}, written by serializeObject for outside references.
  static bool isHandle(const json& ref) {
    if (!ref.is_object() || !ref.contains("$handle")) return false;
    const json& h = ref["$handle"];
    return h.is_array() && h.size() == 2 && h[0].is_number_unsigned() && h[1].is_number_unsigned();
  }

  GameObject* lookupId(const Scope& scope, const std::string& id) const {
    auto it = scope.ids.find(id);
    return it == scope.ids.end() ? nullptr : it->second;
  }

  GameObject* lookupPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (GameObject* root : roots)
      if (root->name() == first)
        if (Transform* t = root->transform().find(rest)) return &t->gameObject();
    return nullptr;
  }

  // One lookup of a key, without building a string for it.
  static const json* member(const json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

  // "FILE: OBJECT/PATH" and, while a field is read, ": Type.field". Built only when needed:
  // loading must not pay for messages it never shows.
  std::string location() const {
    std::string at = file_ + ": " + where_;
    if (fieldKey_) at += ": " + *fieldType_ + "." + *fieldKey_;
    return at;
  }

  bool checkKeys(const json& obj, std::initializer_list<std::string_view> allowed) {
    for (auto& [key, value] : obj.items()) {
      std::string_view k = key;
      if (k.starts_with("//") || k == "comment") continue;
      bool known = false;
      for (std::string_view a : allowed) known = known || k == a;
      if (!known) {
        fail("unknown key '" + key + "'");
        return false;
      }
    }
    return true;
  }

  GameObject* buildPlain(const json& obj, GameObject* parent, const std::string& parentPath) {
    std::string name = nameOr(obj, "GameObject");
    if (obj.contains("name") && !obj["name"].is_string()) {
      where_ = childPath(parentPath, "?");
      fail("name must be a string");
      return nullptr;
    }
    std::string path = childPath(parentPath, name);
    where_ = path;
    if (!checkKeys(obj,
                   {"name", "id", "tag", "layer", "active", "transform", "components", "children"}))
      return nullptr;
    // Prefabs placing prefabs multiply; a file must not be able to ask for millions.
    if (++objectCount_ > kMaxSceneObjects) {
      fail(fmt::format("more than {} objects (prefab instances included)", kMaxSceneObjects));
      return nullptr;
    }
    GameObject& o = world_.createStagedObject(name, parent);
    if (!parent) roots.push_back(&o);
    if (prefabDepth_ == 0) ++fileObjectsBuilt;
    if (!applyObjectKeys(obj, o, path)) return nullptr;

    if (const json* found = member(obj, "components")) {
      const json& comps = *found;
      if (!comps.is_array()) {
        fail("components must be a list");
        return nullptr;
      }
      for (const json& c : comps)
        if (!buildComponent(c, o, path)) return nullptr;
    }
    if (const json* children = member(obj, "children")) {
      if (!children->is_array()) {
        where_ = path;
        fail("children must be a list");
        return nullptr;
      }
      if (queue && prefabDepth_ == 0) {
        // Reversed onto a stack: built in the same order as the recursion would.
        for (auto it = children->rbegin(); it != children->rend(); ++it)
          queue->push_back({&*it, &o, path, depth_});
        return &o;
      }
      for (const json& child : *children)
        if (!build(child, &o, path)) return nullptr;
    }
    return &o;
  }

  // name/id/tag/layer/active/transform, shared by plain objects and prefab instance roots.
  bool applyObjectKeys(const json& obj, GameObject& o, const std::string& path) {
    where_ = path;
    if (const json* v = member(obj, "id")) {
      if (!(*v).is_string()) return fail("id must be a string"), false;
      std::string id = (*v).get<std::string>();
      if (!scope_->ids.emplace(id, &o).second) return fail("duplicate id '" + id + "'"), false;
    }
    if (const json* v = member(obj, "name")) {
      if (!(*v).is_string()) return fail("name must be a string"), false;
      o.setName((*v).get<std::string>());
    }
    if (const json* v = member(obj, "tag")) {
      if (!(*v).is_string()) return fail("tag must be a string"), false;
      o.setTag((*v).get<std::string>());
    }
    if (const json* v = member(obj, "layer")) {
      if (!(*v).is_number_integer()) return fail("layer must be an integer"), false;
      o.setLayer((*v).get<int>());
    }
    if (const json* v = member(obj, "active")) {
      if (!(*v).is_boolean()) return fail("active must be true or false"), false;
      o.setActive((*v).get<bool>());
    }
    if (const json* v = member(obj, "transform")) return applyTransform(*v, o);
    return true;
  }

  bool applyTransform(const json& t, GameObject& o) {
    if (!t.is_object()) return fail("transform must be an object"), false;
    std::string saved = where_;
    for (auto& [key, value] : t.items()) {
      where_ = saved + ": transform." + key;
      if (key == "position") {
        Vec3 p;
        FieldTraits<Vec3>::read(value, p, *this);
        if (!saneVector(p)) return false;
        o.transform().setLocalPosition(p);
      } else if (key == "rotation") {
        if (value.is_number()) {
          float z = 0;
          if (!detail::readFloat(value, z, *this) || !saneVector({0, 0, z})) return false;
          o.transform().setLocalEulerAngles({0, 0, z});
        } else {
          Vec3 e;
          FieldTraits<Vec3>::read(value, e, *this);
          if (!saneVector(e)) return false;
          o.transform().setLocalEulerAngles(e);
        }
      } else if (key == "scale") {
        if (value.is_number()) {
          float uniform = 1;
          if (!detail::readFloat(value, uniform, *this) || !saneVector({uniform, uniform, 1}))
            return false;
          o.transform().setLocalScale({uniform, uniform, 1});
        } else {
          Vec3 s{1, 1, 1};
          if (value.is_array() && value.size() == 2) {
            Vec2 s2;
            FieldTraits<Vec2>::read(value, s2, *this);
            s = {s2.x, s2.y, 1};
          } else {
            FieldTraits<Vec3>::read(value, s, *this);
          }
          if (!error_.empty() || !saneVector(s)) return false;
          o.transform().setLocalScale(s);
        }
      } else {
        fail("unknown key");
      }
      if (!error_.empty()) return false;
    }
    where_ = saved;
    return true;
  }

  // Placements feed the physics engine, which asserts on huge values: a scene stays within
  // kMaxSceneCoordinate of its origin on every axis, in position, angle and scale.
  bool saneVector(Vec3 v) {
    if (!error_.empty()) return false;
    for (float c : {v.x, v.y, v.z})
      if (!std::isfinite(c) || std::fabs(c) > kMaxSceneCoordinate) {
        fail(fmt::format("{} is beyond the {} a scene allows", c, kMaxSceneCoordinate));
        return false;
      }
    return true;
  }

  bool buildComponent(const json& c, GameObject& o, const std::string& path) {
    where_ = path;
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return fail("a component needs a \"type\""), false;
    std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) return fail("unknown component type '" + typeName + "'"), false;
    if (!type->create) return fail("component type '" + typeName + "' cannot be created"), false;
    Component* comp = o.addComponent(*type);
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean())
        return fail(typeName + ".enabled must be true or false"), false;
      comp->setEnabled(c["enabled"].get<bool>());
    }
    for (auto& [key, value] : c.items()) {
      if (key == "type" || key == "enabled" || key.starts_with("//")) continue;
      if (!readField(*comp, key, value, path)) return false;
    }
    return true;
  }

  bool readField(Component& comp, const std::string& key, const json& value,
                 const std::string& path) {
    where_ = path;
    fieldType_ = &comp.type().name;
    fieldKey_ = &key;
    const FieldInfo* field = comp.type().findField(key);
    if (!field) return fail("unknown field"), false;
    field->read(comp, value, *this);
    fieldType_ = fieldKey_ = nullptr;
    return error_.empty();
  }

  GameObject* buildPrefabInstance(const json& obj, GameObject* parent,
                                  const std::string& parentPath) {
    where_ = childPath(parentPath, nameOr(obj, "(prefab)"));
    if (!checkKeys(obj, {"prefab", "name", "id", "tag", "layer", "active", "transform", "overrides",
                         "children"}))
      return nullptr;
    if (!obj["prefab"].is_string()) return fail("prefab must be a name"), nullptr;
    std::string prefabName = obj["prefab"].get<std::string>();
    if (++prefabDepth_ > 16) return fail("prefab '" + prefabName + "' nests too deep"), nullptr;
    std::string problem;
    const json* root = prefabs_.find(prefabName, problem);
    if (!root) return fail(problem), nullptr;

    // The prefab's own ids live in their own scope; the instance's id goes in the outer one.
    auto outer = scope_;
    scope_ = std::make_shared<Scope>();
    if (prefabDepth_ == 1) ++fileObjectsBuilt;
    std::string savedFile = file_;
    file_ = savedFile + " (prefab " + prefabName + ")";
    GameObject* instance = build(*root, parent, parentPath);
    file_ = savedFile;
    scope_ = outer;
    --prefabDepth_;
    if (!instance) return nullptr;

    json rootKeys = json::object();
    for (const char* k : {"name", "id", "tag", "layer", "active", "transform"})
      if (obj.contains(k)) rootKeys[k] = obj[k];
    std::string path = childPath(parentPath, nameOr(obj, instance->name()));
    if (!applyObjectKeys(rootKeys, *instance, path)) return nullptr;

    if (obj.contains("overrides")) {
      if (!obj["overrides"].is_array()) return fail("overrides must be a list"), nullptr;
      for (const json& ov : obj["overrides"])
        if (!applyOverride(ov, *instance, path)) return nullptr;
    }
    if (obj.contains("children")) {
      if (!obj["children"].is_array()) return fail("children must be a list"), nullptr;
      for (const json& child : obj["children"])
        if (!build(child, instance, path)) return nullptr;
    }
    return instance;
  }

  bool applyOverride(const json& ov, GameObject& instance, const std::string& path) {
    where_ = path + ": overrides";
    if (!ov.is_object()) return fail("an override must be an object"), false;
    if (!checkKeys(ov,
                   {"path", "component", "fields", "active", "name", "tag", "layer", "transform"}))
      return false;
    if (ov.contains("path") && !ov["path"].is_string())
      return fail("override path must be a string"), false;
    std::string sub = ov.value("path", std::string());
    Transform* t = instance.transform().find(sub);
    if (!t) return fail("no object '" + sub + "' in the prefab"), false;
    GameObject& target = t->gameObject();
    std::string targetPath = sub.empty() ? path : path + "/" + sub;
    json keys = json::object();
    for (const char* k : {"name", "tag", "layer", "active", "transform"})
      if (ov.contains(k)) keys[k] = ov[k];
    if (!applyObjectKeys(keys, target, targetPath)) return false;
    if (!ov.contains("component")) return true;
    where_ = targetPath;
    if (!ov["component"].is_string()) return fail("override component must be a type name"), false;
    std::string typeName = ov["component"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) return fail("unknown component type '" + typeName + "'"), false;
    Component* comp = target.getComponent(*type);
    if (!comp) return fail("no component " + typeName + " to override"), false;
    const json& fields = ov.contains("fields") ? ov["fields"] : json::object();
    if (!fields.is_object()) return fail("override fields must be an object"), false;
    for (auto& [key, value] : fields.items()) {
      if (key == "enabled") {
        if (!value.is_boolean()) return fail("enabled must be true or false"), false;
        comp->setEnabled(value.get<bool>());
        continue;
      }
      if (!readField(*comp, key, value, targetPath)) return false;
    }
    return true;
  }

  World& world_;
  std::string file_;
  PrefabLibrary& prefabs_;
  std::string where_;
  const std::string* fieldType_ = nullptr;  // the field being read, for messages
  const std::string* fieldKey_ = nullptr;
  std::string error_;
  std::shared_ptr<Scope> scope_ = std::make_shared<Scope>();
  std::vector<DeferredRef> refs_;
  int prefabDepth_ = 0;
  int depth_ = 0;
  size_t objectCount_ = 0;
};

BuildResult finish(World& world, Builder& b) {
  BuildResult result;
  if (b.error().empty()) b.resolveRefs();
  result.error = b.error();
  if (!result.ok()) {
    world.discardStaged(b.roots);
    return result;
  }
  result.roots = b.roots;
  return result;
}

}  // namespace

BuildResult buildScene(World& world, const json& doc, const std::string& fileLabel,
                       PrefabLibrary& prefabs) {
  Builder b(world, fileLabel, prefabs);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    b.fail("a scene file needs an \"objects\" list");
  } else {
    for (auto& [key, value] : doc.items())
      if (key != "objects" && !key.starts_with("//") && key != "comment")
        b.fail("unknown key '" + key + "'");
    for (const json& obj : doc["objects"])
      if (!b.build(obj, nullptr, "")) break;
  }
  return finish(world, b);
}

BuildResult buildObject(World& world, const json& object, const std::string& fileLabel,
                        PrefabLibrary& prefabs) {
  Builder b(world, fileLabel, prefabs);
  b.build(object, nullptr, "");
  return finish(world, b);
}

namespace {
size_t countObjects(const json& obj) {
  size_t n = 1;
  if (obj.is_object())
    if (auto it = obj.find("children"); it != obj.end() && it->is_array())
      for (const json& child : *it) n += countObjects(child);
  return n;
}
}  // namespace

struct SceneBuild::State {
  State(World& world, json document, const std::string& label, PrefabLibrary& prefabs)
      : doc(std::move(document)), builder(world, label, prefabs) {}
  json doc;
  Builder builder;
  std::vector<Builder::Work> work;
  size_t total = 1;
};

SceneBuild::SceneBuild(World& world, json doc, const std::string& fileLabel, PrefabLibrary& prefabs)
    : world_(world), state_(std::make_unique<State>(world, std::move(doc), fileLabel, prefabs)) {
  State& s = *state_;
  const json& d = s.doc;
  if (!d.is_object() || !d.contains("objects") || !d["objects"].is_array()) {
    s.builder.fail("a scene file needs an \"objects\" list");
    return;
  }
  for (auto& [key, value] : d.items())
    if (key != "objects" && !key.starts_with("//") && key != "comment")
      s.builder.fail("unknown key '" + key + "'");
  const json& objects = d["objects"];
  s.total = 0;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    s.work.push_back({&*it, nullptr, ""});
    s.total += countObjects(*it);
  }
  s.builder.queue = &s.work;
}

SceneBuild::~SceneBuild() {
  if (state_) world_.discardStaged(state_->builder.roots);
  world_.discardStaged(result_.roots);
}

bool SceneBuild::step(std::chrono::steady_clock::duration budget) {
  if (!state_ || finished_) return true;
  State& s = *state_;
  auto until = std::chrono::steady_clock::now() + budget;
  while (!s.work.empty() && s.builder.error().empty()) {
    Builder::Work item = std::move(s.work.back());
    s.work.pop_back();
    s.builder.buildQueued(item);
    // What is built is freed as the build goes, so no single frame pays for the whole
    // document; the children lists stay, the stack points into them.
    if (json& done = const_cast<json&>(*item.object); done.is_object())
      for (auto it = done.begin(); it != done.end();)
        it = it.key() == "children" ? std::next(it) : done.erase(it);
    if (std::chrono::steady_clock::now() >= until) break;
  }
  if (!s.work.empty() && s.builder.error().empty()) return false;
  result_ = finish(world_, s.builder);
  s.builder.roots.clear();  // handed over (or already discarded)
  finished_ = true;
  return true;
}

float SceneBuild::fraction() const {
  if (finished_) return 1;
  if (!state_ || state_->total == 0) return 0;
  return std::min(1.0f, float(state_->builder.fileObjectsBuilt) / float(state_->total));
}

BuildResult SceneBuild::take() {
  BuildResult r = std::move(result_);
  result_ = {};
  return r;
}

namespace {

class CopyWriter final : public WriteContext {
 public:
  explicit CopyWriter(const GameObject& root) { number(root); }
  json objectRef(const GameObject* target) override {
    if (auto it = ids_.find(target); it != ids_.end()) {
      std::string id = "#";
      id += std::to_string(it->second);
      return id;
    }
    return {{"$handle", {target->id().index, target->id().generation}}};
  }
  json write(const GameObject& o) {
    json j;
    j["name"] = o.name();
    j["id"] = std::to_string(ids_.at(&o));
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["active"] = o.activeSelf();
    const Transform& t = o.transform();
    Vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    j["transform"] = {
        {"position", {p.x, p.y, p.z}}, {"rotation", {e.x, e.y, e.z}}, {"scale", {s.x, s.y, s.z}}};
    json comps = json::array();
    for (auto& c : o.components()) {
      // Only registered types can be rebuilt from their fields.
      if (c->isDestroyed() || TypeRegistry::instance().find(c->type().name) != &c->type()) continue;
      json cj;
      cj["type"] = c->type().name;
      cj["enabled"] = c->enabled();
      for (const FieldInfo* f : c->type().allFields())
        if (!f->readOnly) cj[f->name] = f->write(*c, *this);
      comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    json children = json::array();
    for (Transform* child : t.children())
      if (!child->gameObject().isDestroyed()) children.push_back(write(child->gameObject()));
    j["children"] = std::move(children);
    return j;
  }

 private:
  void number(const GameObject& o) {
    ids_[&o] = int(ids_.size());
    for (Transform* child : o.transform().children()) number(child->gameObject());
  }
  std::map<const GameObject*, int> ids_;
};

}  // namespace

json serializeObject(const GameObject& root) {
  CopyWriter w(root);
  return w.write(root);
}

}  // namespace vt
