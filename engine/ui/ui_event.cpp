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
  const Value& arg = std::holds_alternative<std::monostate>(b.argument) ? eventValue : b.argument;
  if (b.component == "GameObject") {
    if (b.operation == "SetActive") {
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
  return target->world().callOperation(*c, b.operation, op->arity == 0 ? Value{} : arg);
}

void FieldTraits<UiBinding>::read(const nlohmann::json& j, UiBinding& out, ReadContext& ctx) {
  if (!j.is_object())
    return ctx.fail("expected a binding object, got " + std::string(j.type_name()));
  for (const auto& [key, value] : j.items())
    if (key != "target" && key != "component" && key != "operation" && key != "argument")
      return ctx.fail("binding: unknown key '" + key + "'");
  auto text = [&](const char* key, std::string& to) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
      ctx.fail(std::string("binding needs a \"") + key + "\" name");
      return false;
    }
    to = j[key].get<std::string>();
    return true;
  };
  if (!text("component", out.component) || !text("operation", out.operation)) return;
  if (out.component != "GameObject" && !TypeRegistry::instance().find(out.component))
    return ctx.fail("binding: unknown component type '" + out.component + "'");
  if (!j.contains("target")) return ctx.fail("binding needs a \"target\"");
  FieldTraits<ObjectRef>::read(j["target"], out.target, ctx);
  out.argument = {};
  if (j.contains("argument")) {
    const auto& a = j["argument"];
    if (!(a.is_number() || a.is_string() || a.is_boolean()))
      return ctx.fail("binding argument must be a number, text or true/false");
    out.argument = valueFromJson(a);
  }
}

nlohmann::json FieldTraits<UiBinding>::write(const UiBinding& b, WriteContext& ctx) {
  nlohmann::json j = {{"target", FieldTraits<ObjectRef>::write(b.target, ctx)},
                      {"component", b.component},
                      {"operation", b.operation}};
  if (!std::holds_alternative<std::monostate>(b.argument)) j["argument"] = valueToJson(b.argument);
  return j;
}

}  // namespace vt
