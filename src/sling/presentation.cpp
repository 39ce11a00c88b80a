/*
 * Reaches components by registered name instead of by C++ type. findComponent picks the component,
 * findFieldIn the field, and setField and getField pass JSON through that field's read or write
 * function; most of the setters below are thin wrappers around these. A missing object, component
 * or field ends the call quietly, so a misspelt name behaves just like an absent scene piece.
 */
#include "src/sling/presentation.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace vt::sling::look {
namespace {

// Reading a field from code never rejects a file; failures only mark the write as refused.
class SilentRead : public ReadContext {
 public:
  // The message is dropped; setField only turns the flag into a false result.
  void fail(std::string) override { failed = true; }
  // Nothing here resolves references later, so a value that needs it counts as refused.
  void deferObjectRef(ObjectRefText, std::function<std::string(GameObject*)>) override {
    failed = true;
  }
  bool failed = false;
};

class SilentWrite : public WriteContext {
 public:
  // Object references come out as null, so getField cannot tell which object a field points to.
  nlohmann::json objectRef(const GameObject*) override { return nullptr; }
};

// The base-most type's field of that name, found without building the field list (asked
// every frame).
const FieldInfo* findFieldIn(const TypeInfo& type, std::string_view field) {
  // The walk goes on to the root after a match, and a later match replaces an earlier one: if a
  // type and its base both register "x", the base's field is returned.
  const FieldInfo* found = nullptr;
  for (const TypeInfo* t = &type; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == field) {
        found = &f;
        break;
      }
  return found;
}

// Order matters: the loops below stop at the first type that accepts, so an object with both has
// its Text changed and its TextMesh left alone.
const char* const kTextTypes[] = {"Text", "TextMesh"};

}  // namespace

Component* findComponent(const GameObject* object, std::string_view typeName) {
  if (!object || object->isDestroyed()) return nullptr;
  for (const auto& c : object->components()) {
    // A destroyed component can still be in the list; skipping it lets a live one of the same type
    // behind it be found.
    if (c->isDestroyed()) continue;
    for (const TypeInfo* t = &c->type(); t; t = t->base)
      if (t->name == typeName) return c.get();
  }
  return nullptr;
}

// False also covers a value the field refused, which is what lets the text setters move on to the
// next type.
bool setField(const GameObject* object, std::string_view typeName, std::string_view field,
              const nlohmann::json& value) {
  Component* c = findComponent(object, typeName);
  if (!c) return false;
  const FieldInfo* f = findFieldIn(c->type(), field);
  if (!f) return false;
  SilentRead ctx;
  f->read(*c, value, ctx);
  return !ctx.failed;
}

std::optional<nlohmann::json> getField(const GameObject* object, std::string_view typeName,
                                       std::string_view field) {
  Component* c = findComponent(object, typeName);
  if (!c) return std::nullopt;
  const FieldInfo* f = findFieldIn(c->type(), field);
  if (!f) return std::nullopt;
  SilentWrite ctx;
  return f->write(*c, ctx);
}

bool call(const GameObject* object, std::string_view typeName, std::string_view operation) {
  Component* c = findComponent(object, typeName);
  if (!c) return false;
  return c->world().callOperation(*c, operation, {});
}

// Uses the component's own enabled switch, not a registered field.
static void setEnabledOf(const GameObject* object, std::string_view typeName, bool enabled) {
  if (Component* c = findComponent(object, typeName)) c->setEnabled(enabled);
}

void setLineEnabled(const GameObject* line, bool enabled) {
  setEnabledOf(line, "LineRenderer", enabled);
}

// Replaces the whole list: points (0, 0, 0) and (1, 2, 0) become [[0,0,0],[1,2,0]], and an empty
// vector clears the line.
void setLinePoints(const GameObject* line, const std::vector<Vec3>& points) {
  nlohmann::json list = nlohmann::json::array();
  for (Vec3 p : points) list.push_back({p.x, p.y, p.z});
  setField(line, "LineRenderer", "positions", list);
}

void setLineTextureScale(const GameObject* line, Vec2 scale) {
  setField(line, "LineRenderer", "textureScale", {scale.x, scale.y});
}

void setLineSortingLayer(const GameObject* line, std::string_view layer) {
  setField(line, "LineRenderer", "sortingLayerName", std::string(layer));
}

void setTrailEnabled(const GameObject* trail, bool enabled) {
  setEnabledOf(trail, "TrailRenderer", enabled);
}

void setTrailSortingLayer(const GameObject* trail, std::string_view layer) {
  setField(trail, "TrailRenderer", "sortingLayerName", std::string(layer));
}

void setSpriteEnabled(const GameObject* sprite, bool enabled) {
  setEnabledOf(sprite, "SpriteRenderer", enabled);
}

void setEmission(const GameObject* emitter, bool on) {
  setField(emitter, "ParticleEmitter", "emitting", on);
}

// Goes to the world directly because call() passes no arguments and "Emit" needs the count.
void emit(const GameObject* emitter, int count) {
  Component* c = findComponent(emitter, "ParticleEmitter");
  if (c) c->world().callOperation(*c, "Emit", count);
}

void setText(const GameObject* label, std::string_view text) {
  for (const char* type : kTextTypes)
    if (setField(label, type, "text", std::string(text))) return;
}

std::optional<std::string> text(const GameObject* label) {
  // A value that is not a string is passed over and the next type is tried.
  for (const char* type : kTextTypes)
    if (auto j = getField(label, type, "text"); j && j->is_string()) return j->get<std::string>();
  return std::nullopt;
}

void setFontSize(const GameObject* label, int size) {
  for (const char* type : kTextTypes)
    if (setField(label, type, "fontSize", size)) return;
}

void setLineSpacing(const GameObject* label, float spacing) {
  for (const char* type : kTextTypes)
    if (setField(label, type, "lineSpacing", spacing)) return;
}

}  // namespace vt::sling::look
