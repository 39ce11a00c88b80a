/*
 * Feeds the engine's state, value by value, into one StateHasher and returns its hex digest.
 * stateHash adds the clock and other globals, the statics and the store, then calls addObject for
 * each object the world lists; one PathWriter serves all field values. Static and component fields
 * go in as JSON text through addJson, while transforms and body motion go in as plain numbers.
 */
#include "app/state_hash.h"

#include <nlohmann/json.hpp>

#include "app/path_writer.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/state_hasher.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/store/store_access.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace vt::app {

namespace {

void addJson(StateHasher& h, const nlohmann::json& j) {
  // The replace handler puts U+FFFD in place of invalid UTF-8; the default strict handler would
  // throw on such a string.
  h.add(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void addVec(StateHasher& h, Vec3 v) {
  h.add(v.x);
  h.add(v.y);
  h.add(v.z);
}

void addObject(StateHasher& h, GameObject& o, PathWriter& writer) {
  Transform& t = o.transform();
  h.add(t.path());
  h.add(o.tag());
  h.add(o.layer());
  h.add(o.activeSelf());
  // The layout places UI elements (and fits canvases) from their RectTransform's fields,
  // hashed below, again whenever a frame is drawn: a drawn and an undrawn run must not differ.
  const bool laidOut = o.getComponent<RectTransform>() || o.getComponent<Canvas>();
  if (!laidOut) addVec(h, t.localPosition());
  Quat r = t.localRotation();
  h.add(r.x);
  h.add(r.y);
  h.add(r.z);
  h.add(r.w);
  // Only a Canvas leaves out its scale; an element with just a RectTransform still has it hashed.
  if (!o.getComponent<Canvas>()) addVec(h, t.localScale());
  for (auto& c : o.components()) {
    if (c->isDestroyed()) continue;
    const TypeInfo& type = c->type();
    h.add(std::string_view(type.name));
    h.add(c->enabled());
    for (const FieldInfo* f : type.allFields()) {
      h.add(std::string_view(f->name));
      addJson(h, f->write(*c, writer));
    }
  }
  // A destroyed body adds no motion, just as destroyed components are skipped above.
  if (auto* body = o.getComponent<Rigidbody2D>(); body && !body->isDestroyed()) {
    Vec2 v = body->velocity(), p = body->position();
    h.add(v.x);
    h.add(v.y);
    h.add(body->angularVelocity());
    h.add(p.x);
    h.add(p.y);
    h.add(body->rotation());
    h.add(body->isAwake());
  }
}

}  // namespace

std::string stateHash(Engine& engine) {
  StateHasher h;
  PathWriter writer;
  const TimeState& time = engine.time();
  h.add(engine.scenes().activeSceneName());
  h.add(time.frameCount);
  h.add(time.time);
  h.add(time.fixedTime);
  h.add(time.timeScale);
  h.add(engine.applicationPaused());
  h.add(uint64_t(engine.world().errorCount()));
  for (const auto& [name, info] : TypeRegistry::instance().staticClasses()) {
    h.add(name);
    for (const StaticFieldInfo& f : info->fields) {
      h.add(std::string_view(f.name));
      addJson(h, f.write(writer));
    }
  }
  for (const auto& [key, value] : store().entries()) {
    h.add(key);
    h.add(int(value.kind));
    h.add(value.intValue);
    h.add(value.stringValue);
    // The count goes in ahead of the elements, so that it is fixed where the array ends and the
    // next key begins.
    h.add(uint64_t(value.arrayValue.size()));
    for (int v : value.arrayValue) h.add(v);
  }
  for (GameObject* o : engine.world().allObjects(true)) addObject(h, *o, writer);
  return h.hex();
}

}  // namespace vt::app
