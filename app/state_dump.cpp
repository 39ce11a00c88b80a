/*
 * Turns the running engine's state into JSON. dumpState fills the global sections first, then
 * passes each object whose path fits the prefix to dumpObject, which can also be called for one
 * object alone. Registered fields and statics are written through a PathWriter. The hash in the
 * result comes from stateHash, which reads the engine itself and not this JSON.
 */
#include "app/state_dump.h"

#include "app/path_writer.h"
#include "app/service_commands.h"
#include "app/state_hash.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/printable.h"
#include "engine/core/reflection.h"
#include "engine/store/store_access.h"

namespace vt::app {

using nlohmann::json;

namespace {

json storeValueJson(const StoreValue& v) {
  switch (v.kind) {
    case StoreValue::Kind::Int:
      return v.intValue;
    case StoreValue::Kind::String:
      return escapeInvalidUtf8(
          v.stringValue);  // a save written by an older build may hold any bytes
    case StoreValue::Kind::IntArray:
      return v.arrayValue;
  }
  // Reached only if kind holds none of the three values above; the entry then shows as null.
  return nullptr;
}

// Matches whole path segments: "A/B" takes "A/B" and "A/B/C" but not "A/Bc", since a slash must
// follow the prefix. A prefix that itself ends in a slash, "A/", takes "A/B" but not "A".
bool underPrefix(const std::string& path, std::string_view prefix) {
  if (prefix.empty()) return true;
  if (!path.starts_with(prefix)) return false;
  return path.size() == prefix.size() || path[prefix.size()] == '/' || prefix.back() == '/';
}

}  // namespace

json dumpObject(const GameObject& o) {
  PathWriter writer;
  json j;
  j["path"] = o.transform().path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  Vec3 p = o.transform().position();
  j["position"] = {detail::shortestFloat(p.x), detail::shortestFloat(p.y),
                   detail::shortestFloat(p.z)};
  json comps = json::object();
  for (auto& c : o.components()) {
    if (c->isDestroyed()) continue;
    const TypeInfo& type = c->type();
    if (TypeRegistry::instance().find(type.name) != &type) continue;  // unnamed helpers
    // The first component that yields text wins; later ones are not asked.
    if (type.displayText && !j.contains("text"))
      if (auto text = type.displayText(*c)) j["text"] = *text;
    json fields = json::object();
    fields["enabled"] = c->enabled();
    for (const FieldInfo* f : type.allFields()) fields[f->name] = f->write(*c, writer);
    std::string key = type.name;
    // Components of one type would overwrite each other under equal keys, so three of type T
    // become "T", "T (2)" and "T (3)".
    for (int n = 2; comps.contains(key); ++n) key = type.name + " (" + std::to_string(n) + ")";
    comps[key] = std::move(fields);
  }
  j["components"] = std::move(comps);
  return j;
}

json dumpState(Engine& engine, std::string_view pathPrefix) {
  PathWriter writer;
  json out;
  out["scene"] = engine.scenes().activeSceneName();
  out["time"] = engine.time().time;
  out["frame"] = engine.time().frameCount;
  out["timeScale"] = detail::shortestFloat(engine.time().timeScale);
  out["errors"] = engine.world().errorCount();
  // Taken over the whole engine, whatever prefix is given.
  out["stateHash"] = stateHash(engine);
  json statics = json::object();
  for (const auto& [name, info] : TypeRegistry::instance().staticClasses()) {
    json fields = json::object();
    for (const StaticFieldInfo& f : info->fields) fields[f.name] = f.write(writer);
    statics[name] = std::move(fields);
  }
  out["statics"] = std::move(statics);
  json store = json::object();
  for (const auto& [key, value] : vt::store().entries())
    store[escapeInvalidUtf8(key)] = storeValueJson(value);
  out["store"] = std::move(store);
  json objects = json::array();
  for (GameObject* o : engine.world().allObjects(true))
    if (underPrefix(o->transform().path(), pathPrefix)) objects.push_back(dumpObject(*o));
  out["objects"] = std::move(objects);
  out["services"] = dumpServices();
  return out;
}

}  // namespace vt::app
