#include "src/rope/text_bridge.h"

#include "engine/core/game_object.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"

namespace vt::rope {

void setText(GameObject* target, const std::string& text) {
  if (!target) return;
  if (auto* mesh = target->getComponent<TextMesh>()) {
    mesh->text = text;
    return;
  }
  if (auto* label = target->getComponent<Text>()) {
    label->text = text;
    return;
  }
  auto* value = target->getComponent<TextValue>();
  if (!value) value = &target->addComponent<TextValue>();
  value->text = text;
}

std::string textOf(const GameObject* target) {
  if (!target) return {};
  if (auto* mesh = target->getComponent<TextMesh>()) return mesh->text;
  if (auto* label = target->getComponent<Text>()) return label->text;
  auto* value = target->getComponent<TextValue>();
  return value ? value->text : std::string();
}

}  // namespace vt::rope
