#pragma once
// The one place where the slingshot game touches drawing and text components (lines,
// trails, particles, texts). It goes through the reflection registry by scene-file type and
// field name, so the game does not link the render and UI layers and a missing component is
// skipped silently (as the game expects of optional scene pieces).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace vt {
class Component;
class GameObject;
}  // namespace vt

namespace vt::sling::look {

// The first live component of `object` whose registered type (or a base) is `typeName`.
Component* findComponent(const GameObject* object, std::string_view typeName);
// Writes / reads a registered field; false / nullopt when the component or field is missing.
bool setField(const GameObject* object, std::string_view typeName, std::string_view field,
              const nlohmann::json& value);
std::optional<nlohmann::json> getField(const GameObject* object, std::string_view typeName,
                                       std::string_view field);
// Runs a registered operation of that component; false when it is missing.
bool call(const GameObject* object, std::string_view typeName, std::string_view operation);

// A renderer's enabled switch; a missing renderer is skipped.
void setLineEnabled(const GameObject* line, bool enabled);
void setLinePoints(const GameObject* line, const std::vector<Vec3>& points);
void setLineTextureScale(const GameObject* line, Vec2 scale);
void setLineSortingLayer(const GameObject* line, std::string_view layer);
void setTrailEnabled(const GameObject* trail, bool enabled);
void setTrailSortingLayer(const GameObject* trail, std::string_view layer);
void setSpriteEnabled(const GameObject* sprite, bool enabled);
void setEmission(const GameObject* emitter, bool on);
void emit(const GameObject* emitter, int count);

// The text of a UI Text or a TextMesh on the object.
void setText(const GameObject* label, std::string_view text);
std::optional<std::string> text(const GameObject* label);
void setFontSize(const GameObject* label, int size);
void setLineSpacing(const GameObject* label, float spacing);

}  // namespace vt::sling::look
