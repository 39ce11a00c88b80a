/*
 * Turns animator parameters, states and transitions into JSON and back. Each reader refuses
 * unknown keys first, then takes its required name, then the optional keys; a missing optional
 * scalar keeps what the target already holds, while lists are emptied before reading. Failures are
 * reported to the ReadContext, and the target may then be left partly filled.
 */
#include "engine/render/animator_fields.h"

#include <initializer_list>

namespace vt {

namespace {

// Fails on keys outside `allowed`, so a typo in a scene is reported rather than ignored.
bool onlyKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const char* what,
              ReadContext& ctx) {
  // Without this check items() would also walk an array, using indices as keys, and report an
  // unknown key '0'.
  if (!j.is_object()) {
    ctx.fail(std::string("expected an object for an animator ") + what + ", got " + j.type_name());
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || key == a;
    if (!ok) {
      ctx.fail(std::string("animator ") + what + ": unknown key '" + key + "'");
      return false;
    }
  }
  return true;
}

bool readName(const nlohmann::json& j, const char* key, std::string& out, const char* what,
              ReadContext& ctx) {
  // The order matters: operator[] on a const object must not be given a missing key, and
  // get<std::string>() throws on other types.
  if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
    ctx.fail(std::string("animator ") + what + " needs a \"" + key + "\" name");
    return false;
  }
  out = j[key].get<std::string>();
  return true;
}

}  // namespace

void FieldTraits<AnimatorParameter>::read(const nlohmann::json& j, AnimatorParameter& out,
                                          ReadContext& ctx) {
  if (!onlyKeys(j, {"name", "type", "default"}, "parameter", ctx)) return;
  if (!readName(j, "name", out.name, "parameter", ctx)) return;
  if (j.contains("type")) {
    std::string t = j["type"].is_string() ? j["type"].get<std::string>() : "";
    if (t != "bool" && t != "trigger")
      return ctx.fail("animator parameter type must be \"bool\" or \"trigger\"");
    out.trigger = t == "trigger";
  }
  if (j.contains("default")) FieldTraits<bool>::read(j["default"], out.defaultValue, ctx);
}

nlohmann::json FieldTraits<AnimatorParameter>::write(const AnimatorParameter& p, WriteContext&) {
  return {{"name", p.name}, {"type", p.trigger ? "trigger" : "bool"}, {"default", p.defaultValue}};
}

void FieldTraits<AnimatorState>::read(const nlohmann::json& j, AnimatorState& out,
                                      ReadContext& ctx) {
  if (!onlyKeys(j, {"name", "sprite", "frames", "frameRate", "loop"}, "state", ctx)) return;
  if (!readName(j, "name", out.name, "state", ctx)) return;
  // Cleared before the reads so that frames from an earlier read cannot satisfy the emptiness
  // check below.
  out.frames.clear();
  if (j.contains("sprite") && j.contains("frames"))
    return ctx.fail("animator state '" + out.name + "': give \"sprite\" or \"frames\", not both");
  if (j.contains("sprite")) {
    Sprite s;
    FieldTraits<Sprite>::read(j["sprite"], s, ctx);
    // Pushed whether or not the sprite could be read, so a bad sprite does not also bring the
    // message about showing none.
    out.frames.push_back(s);
  } else if (j.contains("frames")) {
    FieldTraits<std::vector<Sprite>>::read(j["frames"], out.frames, ctx);
  }
  if (out.frames.empty()) return ctx.fail("animator state '" + out.name + "' shows no sprite");
  if (j.contains("frameRate")) {
    FieldTraits<float>::read(j["frameRate"], out.frameRate, ctx);
    // Written as a negation so that NaN fails along with zero and negative rates.
    if (!(out.frameRate > 0))
      ctx.fail("animator state '" + out.name + "': frameRate must be above 0");
  }
  if (j.contains("loop")) FieldTraits<bool>::read(j["loop"], out.loop, ctx);
}

nlohmann::json FieldTraits<AnimatorState>::write(const AnimatorState& s, WriteContext&) {
  nlohmann::json frames = nlohmann::json::array();
  // Frames go out by name, and a state read from "sprite" comes back as a one-element "frames"
  // list.
  for (const Sprite& f : s.frames) frames.push_back(f.name);
  return {{"name", s.name}, {"frames", frames}, {"frameRate", s.frameRate}, {"loop", s.loop}};
}

void FieldTraits<AnimatorTransition>::read(const nlohmann::json& j, AnimatorTransition& out,
                                           ReadContext& ctx) {
  if (!onlyKeys(j, {"from", "to", "when", "afterEnd"}, "transition", ctx)) return;
  if (!readName(j, "to", out.to, "transition", ctx)) return;
  if (j.contains("from") && !readName(j, "from", out.from, "transition", ctx)) return;
  out.when.clear();
  if (j.contains("when")) {
    if (!j["when"].is_object())
      return ctx.fail("animator transition \"when\" must be {parameter: bool}");
    // nlohmann::json keeps object keys sorted, so conditions land in name order, not file order:
    // {"run": true, "grounded": false} gives grounded first.
    for (const auto& [name, value] : j["when"].items()) {
      if (!value.is_boolean())
        return ctx.fail("animator condition '" + name + "' must be true or false");
      out.when.emplace_back(name, value.get<bool>());
    }
  }
  if (j.contains("afterEnd")) FieldTraits<bool>::read(j["afterEnd"], out.afterEnd, ctx);
}

nlohmann::json FieldTraits<AnimatorTransition>::write(const AnimatorTransition& t, WriteContext&) {
  // Made an object explicitly: a default json value is null, and the reader refuses a "when" that
  // is not an object.
  nlohmann::json when = nlohmann::json::object();
  for (const auto& [name, value] : t.when) when[name] = value;
  return {{"from", t.from}, {"to", t.to}, {"when", when}, {"afterEnd", t.afterEnd}};
}

}  // namespace vt
