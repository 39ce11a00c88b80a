/*
 * Runs the actions a scene file attaches to UI events, and reads and writes them as JSON. Reading
 * checks the shape of a binding and its component type, while the target object, its component and
 * the operation are looked up again on each run. A problem found while running is logged with the
 * owner's name and reported as false, so the caller can go on to the next binding.
 */
#include "engine/ui/ui_event.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace vt {

bool runBinding(const UiBinding& b, const Value& eventValue, const std::string& owner) {
  GameObject* target = b.target.get();
  if (!target) {
    logWarning("ui", "'{}': {}.{} has no target object", owner, b.component, b.operation);
    return false;
  }
  // A fixed argument wins over the event's value: a slider binding with argument 3 passes 3
  // wherever the slider stands.
  const Value& arg = std::holds_alternative<std::monostate>(b.argument) ? eventValue : b.argument;
  if (b.component == "GameObject") {
    if (b.operation == "SetActive") {
      // An argument that does not convert to bool falls through to the warning below and leaves
      // the object as it was.
      if (auto on = valueAs<bool>(arg)) {
        target->setActive(*on);
        return true;
      }
    }
    logWarning("ui", "'{}': GameObject.{} is not a binding operation (SetActive takes a bool)",
               owner, b.operation);
    return false;
  }
  const TypeInfo* type = TypeRegistry::instance().find(b.component);
  Component* c = type ? target->getComponent(*type) : nullptr;
  if (!c) {
    logWarning("ui", "'{}': '{}' has no {} component", owner, target->transform().path(),
               b.component);
    return false;
  }
  const OperationInfo* op = c->type().findOperation(b.operation);
  if (!op) {
    logWarning("ui", "'{}': {} has no operation {}", owner, b.component, b.operation);
    return false;
  }
  // An operation without parameters gets an empty Value, so a toggle's state is not handed to
  // something that cannot take it.
  return target->world().callOperation(*c, b.operation, op->arity == 0 ? Value{} : arg);
}

namespace {

const nlohmann::json& asDocument(const nlohmann::json& j) {
  return j;
}
// The view overload builds a document because valueFromJson is given one; the overload above
// passes an existing document through without a copy.
nlohmann::json asDocument(JsonView v) {
  return v.toJson();
}

// One reader for either kind of document, so both give the same messages.
template <class J>
void readBinding(const J& j, UiBinding& out, ReadContext& ctx) {
  if (!detail::isObject(j))
    return ctx.fail("expected a binding object, got " + detail::typeNameOf(j));
  std::optional<std::string> unknown;
  detail::forEachMemberOf(j, [&](std::string_view key, const auto&) {
    if (key == "target" || key == "component" || key == "operation" || key == "argument")
      return true;
    unknown = std::string(key);
    return false;
  });
  // Refusing unknown keys turns a misspelt "argument" into an error, where ignoring it would
  // silently pass the event's value instead.
  if (unknown) return ctx.fail("binding: unknown key '" + *unknown + "'");
  auto text = [&](const char* key, std::string& to) {
    auto m = detail::memberOf(j, key);
    if (!m || !detail::isString(*m) || detail::stringOf(*m).empty()) {
      ctx.fail(std::string("binding needs a \"") + key + "\" name");
      return false;
    }
    to = std::string(detail::stringOf(*m));
    return true;
  };
  // The || stops at the first missing name, so one binding reports one of them, not both.
  if (!text("component", out.component) || !text("operation", out.operation)) return;
  if (out.component != "GameObject" && !TypeRegistry::instance().find(out.component))
    return ctx.fail("binding: unknown component type '" + out.component + "'");
  auto target = detail::memberOf(j, "target");
  if (!target) return ctx.fail("binding needs a \"target\"");
  FieldTraits<ObjectRef>::read(*target, out.target, ctx);
  // Clears what a reused `out` may still hold, so a missing "argument" means none.
  out.argument = {};
  if (auto a = detail::memberOf(j, "argument")) {
    if (!(detail::isNumber(*a) || detail::isString(*a) || detail::isBoolean(*a)))
      return ctx.fail("binding argument must be a number, text or true/false");
    out.argument = valueFromJson(asDocument(*a));
  }
}

}  // namespace

void FieldTraits<UiBinding>::read(const nlohmann::json& j, UiBinding& out, ReadContext& ctx) {
  readBinding(j, out, ctx);
}
void FieldTraits<UiBinding>::read(JsonView j, UiBinding& out, ReadContext& ctx) {
  readBinding(j, out, ctx);
}

nlohmann::json FieldTraits<UiBinding>::write(const UiBinding& b, WriteContext& ctx) {
  nlohmann::json j = {{"target", FieldTraits<ObjectRef>::write(b.target, ctx)},
                      {"component", b.component},
                      {"operation", b.operation}};
  // The key is left out when there is no argument, which reads back as monostate.
  if (!std::holds_alternative<std::monostate>(b.argument)) j["argument"] = valueToJson(b.argument);
  return j;
}

}  // namespace vt
