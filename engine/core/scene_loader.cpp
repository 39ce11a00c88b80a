/*
 * Turns scene and prefab JSON into staged game objects, and a live object back into JSON. A
 * Builder walks the document through one of two views, creating objects, applying keys and reading
 * component fields, while references wait in a list because their targets may not exist yet.
 * finish resolves them, then hands over the roots or discards what was built. The first error is
 * kept and stops the work. SceneBuild spreads the same walk over step calls with a stack of
 * pending objects, and serializeObject writes the form that buildObject reads.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/core/field_traits.h"
#include "engine/core/file_stamp.h"
#include "engine/core/game_object.h"
#include "engine/core/reader_error.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace vt {

using nlohmann::json;

// With folders allowed, "ui/button" and "ui/" pass, while "ui/../x", "a//b" and "/ui" are refused;
// without them a slash anywhere refuses the name. PrefabLibrary::find joins the name to its
// folder, so this check keeps a name from climbing out of it.
bool isSafeAssetName(const std::string& name, bool allowFolders) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  if (name.find('\0') != std::string::npos) return false;
  if (!allowFolders && name.find('/') != std::string::npos) return false;
  // Every part between slashes is a real name: none empty, "." or ".." (a closing slash
  // ends the name).
  std::string_view rest = name;
  for (;;) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos || slash + 1 == rest.size()) return true;
    rest.remove_prefix(slash + 1);
  }
}

namespace {
// A prefab file parsed once per process and kept while its stamp (change time, size) holds.
std::shared_ptr<const JsonText> sharedPrefabFile(const std::filesystem::path& file,
                                                 const FileStamp& stamp, std::string& error) {
  struct Entry {
    FileStamp stamp;
    std::shared_ptr<const JsonText> doc;
  };
  static std::mutex mutex;
  static std::map<std::string, Entry, std::less<>> files;
  // Held through reading and parsing too, so two threads asking for one file do not parse it
  // twice.
  std::lock_guard lock(mutex);
  Entry& entry = files[file.native()];
  if (entry.doc && entry.stamp == stamp) return entry.doc;
  // Either nothing was kept or the stamp changed. Libraries still holding the old document share
  // its ownership, so dropping it here does not pull it from under them.
  entry.doc.reset();
  const std::uintmax_t size = stamp.size;
  std::ifstream in(file, std::ios::binary);
  std::string text(size, '\0');
  // Wants exactly the number of bytes the stamp promised; a file that has shrunk since then is
  // reported as unreadable.
  if (!in || !in.read(text.data(), std::streamsize(size))) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  auto doc = std::make_shared<JsonText>();
  std::string problem;
  try {
    if (!doc->parse(std::move(text), problem)) {
      error = readerErrorText(file.string(), "", problem);
      return nullptr;
    }
  } catch (...) {
    error = readerErrorText(file.string(), "", "not valid JSON: " + describeCurrentException());
    return nullptr;
  }
  if (!doc->root().isObject()) {
    error = readerErrorText(file.string(), "", "must hold a JSON object");
    return nullptr;
  }
  // Stored last, so after a failure above the entry has no document and the next request tries
  // again.
  entry = {stamp, std::move(doc)};
  return entry.doc;
}
}  // namespace

const JsonText* PrefabLibrary::find(const std::string& name, std::string& error) {
  // A cached name skips the name check and the disk, so documents given to add win over files, and
  // a file changed on disk goes unnoticed until forgetFiles. The pointer is borrowed from the
  // cache.
  if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
  if (!isSafeAssetName(name, true)) {
    error = "prefab name '" + name + "' is not a valid asset name";
    return nullptr;
  }
  std::filesystem::path file = dir_ / (name + ".json");
  const FileStamp stamp = fileStamp(file);
  if (!stamp.regular) {
    error = "unknown prefab '" + name + "' (no file " + file.string() + ")";
    return nullptr;
  }
  std::shared_ptr<const JsonText> doc = sharedPrefabFile(file, stamp, error);
  if (!doc) return nullptr;
  return cache_.emplace(name, std::move(doc)).first->second.get();
}

void PrefabLibrary::add(const std::string& name, const json& root) {
  // Kept in the same form as the files: one way to walk a prefab.
  auto doc = std::make_shared<JsonText>();
  std::string problem;
  if (!doc->parse(root.dump(), problem))
    throw std::logic_error("prefab '" + name + "': " + problem);  // a dump is always valid
  // Replaces whatever the name held, a document from a file included; pointers that find gave out
  // for it must not be used afterwards.
  cache_[name] = std::move(doc);
  // Marks the name so that forgetFiles leaves it in the cache, since it could not be read back
  // from disk.
  added_.insert(name);
}

const JsonText& PrefabLibrary::instanceOf(const std::string& name) {
  // Keeps a small {"prefab": name} document per name, so buildPrefab runs through the same path as
  // a prefab placed in a scene without making the text each time.
  auto it = instances_.find(name);
  if (it != instances_.end()) return it->second;
  JsonText doc;
  std::string problem;
  if (!doc.parse(json{{"prefab", name}}.dump(), problem))
    throw std::logic_error("prefab instance '" + name + "': " + problem);  // a dump is valid
  return instances_.emplace(name, std::move(doc)).first->second;
}

void PrefabLibrary::forgetFiles() {
  // Unchanged files are not parsed again: the next find compares the stamp and takes the shared
  // document.
  std::erase_if(cache_, [this](const auto& entry) { return !added_.count(entry.first); });
}

namespace {

// A nlohmann document seen through the calls the builder makes of a JsonView, so one builder
// walks both: scene files arrive as parsed texts, prefabs, generated scenes and copies as
// documents.
class DocView {
 public:
  // A view without a document means "key absent", which operator bool tests; a key holding JSON
  // null gives a present view whose isNull is true. Apart from find and the bool test, the
  // accessors need a present view.
  DocView() = default;
  explicit DocView(const json* j) : j_(j) {}
  explicit operator bool() const { return j_ != nullptr; }
  bool isNull() const { return j_->is_null(); }
  bool isBool() const { return j_->is_boolean(); }
  bool isString() const { return j_->is_string(); }
  bool isArray() const { return j_->is_array(); }
  bool isObject() const { return j_->is_object(); }
  bool isInteger() const { return j_->is_number_integer(); }
  bool isNumber() const { return j_->is_number(); }
  double number() const { return j_->get<double>(); }
  const char* typeName() const { return j_->type_name(); }
  bool boolean() const { return j_->get<bool>(); }
  std::string_view string() const { return j_->get_ref<const std::string&>(); }
  size_t size() const { return isArray() || isObject() ? j_->size() : 0; }
  DocView element(size_t i) const { return DocView(&(*j_)[i]); }
  DocView find(std::string_view key) const {
    if (!j_ || !j_->is_object()) return {};
    auto it = j_->find(key);
    return it == j_->end() ? DocView() : DocView(&*it);
  }
  const json& doc() const { return *j_; }

 private:
  const json* j_ = nullptr;
};

template <class F>
void forEachMember(DocView v, F&& f) {
  for (auto& [key, value] : v.doc().items())
    if (!f(std::string_view(key), DocView(&value))) return;
}
template <class F>
void forEachMember(JsonView v, F&& f) {
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i)
    if (!f(v.memberKey(i), v.memberValue(i))) return;
}

// The field readers take a document's value itself and a parsed text's view.
const json& fieldValue(DocView v) {
  return v.doc();
}
JsonView fieldValue(JsonView v) {
  return v;
}
template <class J>
bool fitsInt(const J& j) {
  // Unsigned values are compared as unsigned, so 3000000000 is refused instead of turning into a
  // negative int.
  return detail::isUnsigned(j) ? std::cmp_less_equal(detail::unsignedOf(j), INT32_MAX)
                               : std::in_range<int>(detail::signedOf(j));
}

// One id namespace: a file, or one prefab instance inside it.
struct Scope {
  std::unordered_map<std::string, GameObject*> ids;
};

struct DeferredRef {
  ObjectRefText ref;
  std::function<std::string(GameObject*)> assign;
  // Shared, because the builder may have moved on to another scope by the time the reference is
  // resolved.
  std::shared_ptr<Scope> scope;
  std::string where;
};

class Builder final : public ReadContext {
 public:
  Builder(World& world, std::string file, PrefabLibrary& prefabs)
      : world_(world), file_(std::move(file)), prefabs_(prefabs) {}

  void fail(std::string message) override {
    // Keeps the first message; what fails after it is often a consequence. Location text is made
    // here, so where_ and the key fields must be set before the call.
    if (error_.empty()) error_ = location() + ": " + message;
  }

  void deferObjectRef(ObjectRefText ref, std::function<std::string(GameObject*)> assign) override {
    // Scope and location are captured now, since both may have changed when resolveRefs runs.
    refs_.push_back({std::move(ref), std::move(assign), scope_, location()});
  }

  template <class V>
  GameObject* build(V obj, GameObject* parent, const std::string& parentPath) {
    // An earlier error makes this a null result, which callers pass up without adding a message.
    if (!error_.empty()) return nullptr;
    if (!obj.isObject()) {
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
    GameObject* built = obj.find("prefab") ? buildPrefabInstance(obj, parent, parentPath)
                                           : buildPlain(obj, parent, parentPath);
    --depth_;
    return built;
  }

  bool resolveRefs() {
    for (DeferredRef& d : refs_) {
      if (!error_.empty()) return false;
      // Stands in for the member fail, whose location would name the object built last rather than
      // the one holding the reference.
      auto fail = [&](const std::string& message) { error_ = d.where + ": " + message; };
      GameObject* target = nullptr;
      switch (d.ref.kind) {
        case ObjectRefText::Kind::Null:
          break;
        case ObjectRefText::Kind::Name: {
          const std::string& s = d.ref.name;
          // "#door" is looked up among the ids of the scope where it was written, so a prefab's
          // reference finds its own copy; "Gate/Hinge" is a path from the roots. A lone "#" counts
          // as a path.
          target = s.size() > 1 && s[0] == '#' ? lookupId(*d.scope, std::string_view(s).substr(1))
                                               : lookupPath(s);
          if (!target) {
            fail("dangling reference '" + s + "'");
            return false;
          }
          break;
        }
        case ObjectRefText::Kind::Handle:
          target = world_.object({d.ref.index, d.ref.generation});
          if (!target) continue;  // the outside object is gone: the copy's reference is empty
          break;
        case ObjectRefText::Kind::Invalid:
          fail("a reference must be null, a path or \"#id\"");
          return false;
      }
      // A null reference comes here with a null target, which lets the field clear itself.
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
    std::variant<DocView, JsonView> object;
    GameObject* parent;
    std::string parentPath;
    int depth = 0;  // nesting of the parent, so a spread build keeps the depth cap
  };
  GameObject* buildQueued(const Work& w) {
    // Restores the nesting the object would have had in the recursion: a root runs at 0, so its
    // children are queued with 1.
    depth_ = w.depth;
    GameObject* built =
        std::visit([&](auto view) { return build(view, w.parent, w.parentPath); }, w.object);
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
  template <class V>
  static std::string nameOr(V obj, std::string_view fallback) {
    V name = obj.find("name");
    return std::string(name && name.isString() ? name.string() : fallback);
  }

  static std::string childPath(const std::string& parentPath, std::string_view name) {
    if (parentPath.empty()) return std::string(name);
    std::string path;
    path.reserve(parentPath.size() + 1 + name.size());
    path += parentPath;
    path += '/';
    path += name;
    return path;
  }

  GameObject* lookupId(const Scope& scope, std::string_view id) const {
    auto it = scope.ids.find(std::string(id));
    return it == scope.ids.end() ? nullptr : it->second;
  }

  GameObject* lookupPath(const std::string& path) const {
    // "Gate/Hinge/Bolt" splits into root "Gate" and rest "Hinge/Bolt". When several roots share
    // the name, the search goes on until one of them has the rest.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (GameObject* root : roots)
      if (root->name() == first)
        if (Transform* t = root->transform().find(rest)) return &t->gameObject();
    return nullptr;
  }

  // "FILE: OBJECT/PATH" and, while a field is read, ": Type.field". Built only when needed:
  // loading must not pay for messages it never shows.
  std::string location() const {
    std::string at;
    at.reserve(file_.size() + where_.size() + transformKey_.size() + 16 +
               (fieldKey_ ? fieldType_->size() + fieldKey_->size() : 0));
    at.append(file_);
    for (std::string_view prefab : prefabStack_) at.append(" (prefab ").append(prefab).append(")");
    at.append(": ").append(where_);
    if (!transformKey_.empty()) at.append(": transform.").append(transformKey_);
    if (fieldKey_) at.append(": ").append(*fieldType_).append(".").append(*fieldKey_);
    return at;
  }

  template <class V>
  bool checkKeys(V obj, std::initializer_list<std::string_view> allowed) {
    // Refusing unknown keys brings a misspelling such as "chidren" to light; keys starting with
    // "//" and the key "comment" pass. The walk stops at the first unknown key.
    bool ok = true;
    forEachMember(obj, [&](std::string_view k, V) {
      if (k.starts_with("//") || k == "comment") return true;
      for (std::string_view a : allowed)
        if (k == a) return true;
      fail("unknown key '" + std::string(k) + "'");
      ok = false;
      return false;
    });
    return ok;
  }

  template <class V>
  GameObject* buildPlain(V obj, GameObject* parent, const std::string& parentPath) {
    // The name is checked before the object is made, because it forms the path used in later
    // messages.
    V nameValue = obj.find("name");
    if (nameValue && !nameValue.isString()) {
      where_ = childPath(parentPath, "?");
      fail("name must be a string");
      return nullptr;
    }
    std::string_view name = nameValue ? nameValue.string() : std::string_view("GameObject");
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
    GameObject& o = world_.createStagedObject(std::string(name), parent);
    // Recorded at once, before the checks that can still fail, so that finish can discard the
    // partly built tree through its root.
    if (!parent) roots.push_back(&o);
    // Objects inside a prefab are left out, matching countObjects, which sees a prefab instance as
    // one.
    if (prefabDepth_ == 0) ++fileObjectsBuilt;
    if (!applyObjectKeys(obj, o, path, true)) return nullptr;

    if (V comps = obj.find("components")) {
      if (!comps.isArray()) {
        fail("components must be a list");
        return nullptr;
      }
      for (size_t i = 0, n = comps.size(); i < n; ++i)
        if (!buildComponent(comps.element(i), o, path)) return nullptr;
    }
    if (V children = obj.find("children")) {
      if (!children.isArray()) {
        where_ = path;
        fail("children must be a list");
        return nullptr;
      }
      // Queued children carry their parent, path and depth. The return leaves them unbuilt;
      // SceneBuild::step takes them from the stack.
      if (queue && prefabDepth_ == 0) {
        // Reversed onto a stack: built in the same order as the recursion would.
        for (size_t i = children.size(); i-- > 0;)
          queue->push_back({children.element(i), &o, path, depth_});
        return &o;
      }
      for (size_t i = 0, n = children.size(); i < n; ++i)
        if (!build(children.element(i), &o, path)) return nullptr;
    }
    return &o;
  }

  // name/id/tag/layer/active/transform, shared by plain objects, prefab instance roots and
  // overrides (which have no id: their key check refuses one).
  template <class V>
  bool applyObjectKeys(V obj, GameObject& o, const std::string& path, bool withId) {
    where_ = path;
    // Overrides pass withId false, which makes the id read as absent here.
    if (V v = withId ? obj.find("id") : V()) {
      if (!v.isString()) return fail("id must be a string"), false;
      std::string_view id = v.string();
      // emplace leaves an existing id alone and reports it, so ids are unique within one scope;
      // two instances of one prefab do not clash.
      if (!scope_->ids.emplace(std::string(id), &o).second)
        return fail("duplicate id '" + std::string(id) + "'"), false;
    }
    if (V v = obj.find("name")) {
      if (!v.isString()) return fail("name must be a string"), false;
      // A plain object already got its name at creation; this changes prefab roots and overridden
      // objects.
      if (o.name() != v.string()) o.setName(std::string(v.string()));
    }
    if (V v = obj.find("tag")) {
      if (!v.isString()) return fail("tag must be a string"), false;
      o.setTag(std::string(v.string()));
    }
    if (V v = obj.find("layer")) {
      if (!v.isInteger()) return fail("layer must be an integer"), false;
      // Checked before intOf narrows it, with the integer test first because fitsInt expects one.
      if (!fitsInt(fieldValue(v))) return fail("layer is out of range"), false;
      o.setLayer(detail::intOf(fieldValue(v)));
    }
    if (V v = obj.find("active")) {
      if (!v.isBool()) return fail("active must be true or false"), false;
      o.setActive(v.boolean());
    }
    if (V v = obj.find("transform")) return applyTransform(v, o);
    return true;
  }

  template <class V>
  bool applyTransform(V t, GameObject& o) {
    if (!t.isObject()) return fail("transform must be an object"), false;
    forEachMember(t, [&](std::string_view key, V value) {
      // Gives messages such as "FILE: Gate: transform.position: ..."; it is cleared after the walk
      // so later messages lose it.
      transformKey_ = key;
      // A value the field readers refused is not applied.
      if (key == "position") {
        Vec3 p{0, 0, 0};
        FieldTraits<Vec3>::read(fieldValue(value), p, *this);
        if (!error_.empty() || !saneVector(p)) return false;
        o.transform().setLocalPosition(p);
      } else if (key == "rotation") {
        Vec3 e{0, 0, 0};
        // A single number is the Z angle in degrees: 90 becomes {0, 0, 90}.
        if (value.isNumber())
          detail::readFloat(fieldValue(value), e.z, *this);
        else
          FieldTraits<Vec3>::read(fieldValue(value), e, *this);
        if (!error_.empty() || !saneVector(e)) return false;
        o.transform().setLocalEulerAngles(e);
      } else if (key == "scale") {
        Vec3 s{1, 1, 1};
        // One number scales X and Y and leaves Z at 1: 2 becomes {2, 2, 1}. A two-element list
        // also ends with Z at 1, whatever the reader put there.
        if (value.isNumber()) {
          detail::readFloat(fieldValue(value), s.x, *this);
          s.y = s.x;
        } else {
          FieldTraits<Vec3>::read(fieldValue(value), s, *this);
          if (value.isArray() && value.size() == 2) s.z = 1;
        }
        if (!error_.empty() || !saneVector(s)) return false;
        o.transform().setLocalScale(s);
      } else {
        fail("unknown key");
      }
      return error_.empty();
    });
    transformKey_ = {};
    return error_.empty();
  }

  // Placements feed the physics engine, which asserts on huge values: a scene stays within
  // kMaxSceneCoordinate of its origin on every axis, in position, angle and scale.
  bool saneVector(Vec3 v) {
    if (!error_.empty()) return false;
    // isfinite is tested as well because NaN would pass the size comparison. The limit itself is
    // allowed.
    for (float c : {v.x, v.y, v.z})
      if (!std::isfinite(c) || std::fabs(c) > kMaxSceneCoordinate) {
        fail(fmt::format("{} is beyond the {} a scene allows", c, kMaxSceneCoordinate));
        return false;
      }
    return true;
  }

  template <class V>
  bool buildComponent(V c, GameObject& o, const std::string& path) {
    where_ = path;
    V typeValue = c.isObject() ? c.find("type") : V();
    if (!typeValue || !typeValue.isString()) return fail("a component needs a \"type\""), false;
    std::string_view typeName = typeValue.string();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) return fail("unknown component type '" + std::string(typeName) + "'"), false;
    if (!type->create)
      return fail("component type '" + std::string(typeName) + "' cannot be created"), false;
    Component* comp = o.addComponent(*type);
    if (V enabled = c.find("enabled")) {
      if (!enabled.isBool())
        return fail(std::string(typeName) + ".enabled must be true or false"), false;
      comp->setEnabled(enabled.boolean());
    }
    bool ok = true;
    forEachMember(c, [&](std::string_view key, V value) {
      // These two were handled above. Here "comment" is not skipped: it is looked up as a field.
      if (key == "type" || key == "enabled" || key.starts_with("//")) return true;
      ok = readField(*comp, key, value, path);
      return ok;
    });
    return ok;
  }

  // A parsed text's value goes to the field's own reader of texts when it has one; the
  // others read a document made of it.
  static void readInto(const FieldInfo& field, Component& comp, DocView value, ReadContext& ctx) {
    field.read(comp, value.doc(), ctx);
  }
  static void readInto(const FieldInfo& field, Component& comp, JsonView value, ReadContext& ctx) {
    if (field.readView)
      field.readView(comp, value, ctx);
    else
      field.read(comp, value.toJson(), ctx);
  }

  template <class V>
  bool readField(Component& comp, std::string_view key, V value, const std::string& path) {
    where_ = path;
    // Set for location(), so that a failure or a deferred reference names Type.field; cleared once
    // the read is over so later messages name the object alone.
    fieldType_ = &comp.type().name;
    fieldKey_ = &key;
    const FieldInfo* field = comp.type().findField(key);
    if (!field) return fail("unknown field"), false;
    readInto(*field, comp, value, *this);
    fieldType_ = nullptr;
    fieldKey_ = nullptr;
    return error_.empty();
  }

  template <class V>
  GameObject* buildPrefabInstance(V obj, GameObject* parent, const std::string& parentPath) {
    where_ = childPath(parentPath, nameOr(obj, "(prefab)"));
    // "components" is not accepted on an instance; component values change through "overrides".
    if (!checkKeys(obj, {"prefab", "name", "id", "tag", "layer", "active", "transform", "overrides",
                         "children"}))
      return nullptr;
    V prefabValue = obj.find("prefab");
    if (!prefabValue.isString()) return fail("prefab must be a name"), nullptr;
    std::string prefabName(prefabValue.string());
    // Also ends a prefab that places itself, directly or through others: the seventeenth level
    // fails. The counter is not wound back on failure because the error ends the build.
    if (++prefabDepth_ > 16) return fail("prefab '" + prefabName + "' nests too deep"), nullptr;
    std::string problem;
    const JsonText* root = prefabs_.find(prefabName, problem);
    if (!root) return fail(problem), nullptr;

    // The prefab's own ids live in their own scope; the instance's id goes in the outer one.
    auto outer = scope_;
    scope_ = std::make_shared<Scope>();
    // Counted once at the outermost prefab; objects and prefabs inside it add nothing to the
    // progress.
    if (prefabDepth_ == 1) ++fileObjectsBuilt;
    // The stack holds views of prefabName, which lives in this call, so the entry is popped before
    // returning.
    prefabStack_.push_back(prefabName);
    GameObject* instance = build(root->root(), parent, parentPath);
    prefabStack_.pop_back();
    scope_ = outer;
    --prefabDepth_;
    if (!instance) return nullptr;

    // The instance's own keys (its overrides and children are not object keys).
    std::string path = childPath(parentPath, nameOr(obj, instance->name()));
    if (!applyObjectKeys(obj, *instance, path, true)) return nullptr;

    // Runs before the extra children are built, so override paths meet the prefab's own objects
    // and not those the scene adds below.
    if (V overrides = obj.find("overrides")) {
      if (!overrides.isArray()) return fail("overrides must be a list"), nullptr;
      for (size_t i = 0, n = overrides.size(); i < n; ++i)
        if (!applyOverride(overrides.element(i), *instance, path)) return nullptr;
    }
    if (V children = obj.find("children")) {
      if (!children.isArray()) return fail("children must be a list"), nullptr;
      for (size_t i = 0, n = children.size(); i < n; ++i)
        if (!build(children.element(i), instance, path)) return nullptr;
    }
    return instance;
  }

  template <class V>
  bool applyOverride(V ov, GameObject& instance, const std::string& path) {
    where_ = path + ": overrides";
    if (!ov.isObject()) return fail("an override must be an object"), false;
    if (!checkKeys(ov,
                   {"path", "component", "fields", "active", "name", "tag", "layer", "transform"}))
      return false;
    V pathValue = ov.find("path");
    if (pathValue && !pathValue.isString()) return fail("override path must be a string"), false;
    // With no path the override is meant for the instance root, and messages use its path.
    std::string sub(pathValue ? pathValue.string() : std::string_view());
    Transform* t = instance.transform().find(sub);
    if (!t) return fail("no object '" + sub + "' in the prefab"), false;
    GameObject& target = t->gameObject();
    std::string targetPath = sub.empty() ? path : path + "/" + sub;
    if (!applyObjectKeys(ov, target, targetPath, false)) return false;
    V componentValue = ov.find("component");
    if (!componentValue) return true;
    where_ = targetPath;
    if (!componentValue.isString()) return fail("override component must be a type name"), false;
    std::string typeName(componentValue.string());
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) return fail("unknown component type '" + typeName + "'"), false;
    Component* comp = target.getComponent(*type);
    if (!comp) return fail("no component " + typeName + " to override"), false;
    V fields = ov.find("fields");
    if (!fields) return true;
    if (!fields.isObject()) return fail("override fields must be an object"), false;
    bool ok = true;
    forEachMember(fields, [&](std::string_view key, V value) {
      // Handled apart because enabled goes through setEnabled and is not looked up as a field.
      if (key == "enabled") {
        // The comma chain marks the failure, records the message and returns false to stop the
        // walk.
        if (!value.isBool()) return ok = false, fail("enabled must be true or false"), false;
        comp->setEnabled(value.boolean());
        return true;
      }
      ok = readField(*comp, key, value, targetPath);
      return ok;
    });
    return ok;
  }

  World& world_;
  std::string file_;
  // The prefabs being expanded, outermost first: messages name the file as "FILE (prefab A)".
  std::vector<std::string_view> prefabStack_;
  PrefabLibrary& prefabs_;
  std::string where_;
  const std::string* fieldType_ = nullptr;  // the field being read, for messages
  const std::string_view* fieldKey_ = nullptr;
  std::string_view transformKey_;  // the transform key being read, for messages
  std::string error_;
  std::shared_ptr<Scope> scope_ = std::make_shared<Scope>();
  std::vector<DeferredRef> refs_;
  // Prefab levels open now; 0 means the file's own objects, which is what the queue and the
  // progress count go by.
  int prefabDepth_ = 0;
  int depth_ = 0;
  // Counts objects created inside prefabs too, unlike fileObjectsBuilt, so a small file full of
  // prefabs still meets the cap.
  size_t objectCount_ = 0;
};

BuildResult finish(World& world, Builder& b) {
  BuildResult result;
  // Resolving waits until the whole tree is built, and is skipped after an error since some
  // targets could be missing.
  if (b.error().empty()) b.resolveRefs();
  result.error = b.error();
  if (!result.ok()) {
    world.discardStaged(b.roots);
    return result;
  }
  result.roots = b.roots;
  return result;
}

// The document's top level: an "objects" list and comments.
template <class V>
V sceneObjects(V doc, Builder& b) {
  V objects = doc.isObject() ? doc.find("objects") : V();
  if (!objects || !objects.isArray()) {
    b.fail("a scene file needs an \"objects\" list");
    return {};
  }
  // An unknown key does not stop the walk or withhold the list, but the recorded error makes the
  // following build return at once.
  forEachMember(doc, [&](std::string_view key, V) {
    if (key != "objects" && !key.starts_with("//") && key != "comment")
      b.fail("unknown key '" + std::string(key) + "'");
    return true;
  });
  return objects;
}

template <class V>
BuildResult buildSceneFrom(World& world, V doc, const std::string& fileLabel,
                           PrefabLibrary& prefabs) {
  Builder b(world, fileLabel, prefabs);
  if (V objects = sceneObjects(doc, b))
    for (size_t i = 0, n = objects.size(); i < n; ++i)
      if (!b.build(objects.element(i), nullptr, "")) break;
  return finish(world, b);
}

}  // namespace

BuildResult buildScene(World& world, const json& doc, const std::string& fileLabel,
                       PrefabLibrary& prefabs) {
  // Builds the whole scene before returning, so the document is borrowed just for this call;
  // SceneBuild takes its document over instead.
  return buildSceneFrom(world, DocView(&doc), fileLabel, prefabs);
}

BuildResult buildScene(World& world, const JsonText& doc, const std::string& fileLabel,
                       PrefabLibrary& prefabs) {
  return buildSceneFrom(world, doc.root(), fileLabel, prefabs);
}

BuildResult buildObject(World& world, const json& object, const std::string& fileLabel,
                        PrefabLibrary& prefabs) {
  Builder b(world, fileLabel, prefabs);
  // Takes one object rather than an "objects" list; serializeObject's result fits here.
  b.build(DocView(&object), nullptr, "");
  return finish(world, b);
}

BuildResult buildPrefab(World& world, const std::string& prefabName, const std::string& fileLabel,
                        PrefabLibrary& prefabs) {
  const JsonText& instance = prefabs.instanceOf(prefabName);
  Builder b(world, fileLabel, prefabs);
  b.build(instance.root(), nullptr, "");
  return finish(world, b);
}

namespace {
template <class V>
size_t countObjects(V obj) {
  // Must count as fileObjectsBuilt does: an object with two leaf children gives 3, and what is
  // inside a prefab is not counted.
  size_t n = 1;
  if (V children = obj.isObject() ? obj.find("children") : V(); children && children.isArray())
    for (size_t i = 0, count = children.size(); i < count; ++i)
      n += countObjects(children.element(i));
  return n;
}
}  // namespace

struct SceneBuild::State {
  State(World& world, json document, const std::string& label, PrefabLibrary& prefabs)
      : doc(std::move(document)), builder(world, label, prefabs) {}
  State(World& world, JsonText document, const std::string& label, PrefabLibrary& prefabs)
      : text(std::move(document)), builder(world, label, prefabs) {}
  // One of doc and text is filled, depending on the constructor. The queued views point into it,
  // so it stays here for the whole build.
  json doc;
  JsonText text;
  Builder builder;
  std::vector<Builder::Work> work;
  size_t total = 1;

  template <class V>
  void start(V d) {
    V objects = sceneObjects(d, builder);
    if (!objects) return;
    total = 0;
    // Pushed last to first, because step takes from the back: the first object of the file is
    // built first.
    for (size_t i = objects.size(); i-- > 0;) {
      work.push_back({objects.element(i), nullptr, ""});
      total += countObjects(objects.element(i));
    }
    builder.queue = &work;
  }
};

SceneBuild::SceneBuild(World& world, json doc, const std::string& fileLabel, PrefabLibrary& prefabs)
    : world_(world), state_(std::make_unique<State>(world, std::move(doc), fileLabel, prefabs)) {
  // The view has to be of the State's document, since the parameter has been moved from.
  state_->start(DocView(&state_->doc));
}

SceneBuild::SceneBuild(World& world, JsonText doc, const std::string& fileLabel,
                       PrefabLibrary& prefabs)
    : world_(world), state_(std::make_unique<State>(world, std::move(doc), fileLabel, prefabs)) {
  state_->start(state_->text.root());
}

SceneBuild::~SceneBuild() {
  // Discards an unfinished build, then a result nobody took. After a normal finish and take both
  // lists are empty, so nothing handed over is lost.
  if (state_) world_.discardStaged(state_->builder.roots);
  world_.discardStaged(result_.roots);
}

bool SceneBuild::step(std::chrono::steady_clock::duration budget) {
  if (!state_ || finished_) return true;
  State& s = *state_;
  // The budget is checked after an object is built, so a call with work left makes progress even
  // with a zero budget.
  auto until = std::chrono::steady_clock::now() + budget;
  while (!s.work.empty() && s.builder.error().empty()) {
    // Moved out before building, because buildQueued can push children onto this same vector and
    // reallocate it. Those land on top, so a subtree is finished before the next sibling.
    Builder::Work item = std::move(s.work.back());
    s.work.pop_back();
    s.builder.buildQueued(item);
    // What is built of a document is freed as the build goes, so no single frame pays for the
    // whole of it; the children lists stay, the stack points into them. A parsed text is one
    // block and goes at once.
    if (auto* view = std::get_if<DocView>(&item.object))
      if (json& done = const_cast<json&>(view->doc()); done.is_object())
        for (auto it = done.begin(); it != done.end();)
          it = it.key() == "children" ? std::next(it) : done.erase(it);
    if (std::chrono::steady_clock::now() >= until) break;
  }
  // With an error the remaining work is abandoned and the build counts as finished, with the error
  // in the result.
  if (!s.work.empty() && s.builder.error().empty()) return false;
  // References resolve here in one go, outside the budget.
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
  // Emptying result_ leaves the roots to the caller, so the destructor no longer discards them.
  // Before step returns true there is nothing to take.
  BuildResult r = std::move(result_);
  result_ = {};
  return r;
}

namespace {

class CopyWriter final : public WriteContext {
 public:
  // Numbers the whole tree before writing, so a reference to an object written later already has
  // its id.
  explicit CopyWriter(const GameObject& root) { number(root); }
  json objectRef(const GameObject* target) override {
    if (auto it = ids_.find(target); it != ids_.end()) {
      std::string id = "#";
      id += std::to_string(it->second);
      return id;
    }
    // A target outside the copied tree is kept by index and generation, which resolveRefs looks up
    // in the world and leaves empty when the object is gone.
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
      // Type, enabled and the fields share one flat object, the shape that buildComponent reads
      // back.
      cj["type"] = c->type().name;
      cj["enabled"] = c->enabled();
      // Base fields come first; read-only ones are left out since they are not read back.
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
    // The right side is evaluated before the new entry is inserted, so the root gets 0 and the
    // rest follow in depth-first order.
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
