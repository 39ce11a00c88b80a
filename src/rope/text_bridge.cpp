#include "src/rope/text_bridge.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"

namespace vt::rope {

namespace {
// Where an object shows its text. Labels are written every frame and each search costs a
// dynamic_cast per component, so the answer is kept while the world's component lists stand
// (nothing attached or marked destroyed anywhere since).
struct TextTarget {
  uint32_t world = 0;
  ObjectId object;
  uint64_t attaches = 0, destroys = 0;
  TextMesh* mesh = nullptr;
  Text* label = nullptr;
  TextValue* value = nullptr;
};
// A few ways per set: the labels written every frame must not evict each other.
constexpr size_t kSets = 16, kWays = 4;
struct TextTargetSet {
  std::array<TextTarget, kWays> ways;
  uint8_t next = 0;  // the way the next miss replaces
};
thread_local std::array<TextTargetSet, kSets> t_targets;

bool current(const TextTarget& t, const GameObject& object, const World& world) {
  return t.world == world.serial() && t.object == object.id() &&
         t.attaches == world.attachCount() && t.destroys == world.destroyMarks();
}

TextTarget& targetOf(GameObject& object) {
  World& world = object.world();
  TextTargetSet& set = t_targets[(object.id().index * 7u + object.id().generation) % kSets];
  for (TextTarget& t : set.ways)
    if (current(t, object, world)) return t;
  TextTarget* slot = &set.ways[set.next];
  for (TextTarget& t : set.ways)
    if (t.world == world.serial() && t.object == object.id()) slot = &t;  // its stale entry
  if (slot == &set.ways[set.next]) set.next = uint8_t((set.next + 1) % kWays);
  TextTarget& t = *slot;
  t = {};
  t.mesh = object.getComponent<TextMesh>();
  if (!t.mesh) t.label = object.getComponent<Text>();
  if (!t.mesh && !t.label) {
    t.value = object.getComponent<TextValue>();
    if (!t.value) t.value = &object.addComponent<TextValue>();
  }
  t.world = world.serial();
  t.object = object.id();
  t.attaches = world.attachCount();
  t.destroys = world.destroyMarks();
  return t;
}
}  // namespace

void setText(GameObject* target, const std::string& text) {
  if (!target) return;
  TextTarget& t = targetOf(*target);
  if (t.mesh)
    t.mesh->text = text;
  else if (t.label)
    t.label->text = text;
  else
    t.value->text = text;
}

std::string textOf(const GameObject* target) {
  if (!target) return {};
  if (auto* mesh = target->getComponent<TextMesh>()) return mesh->text;
  if (auto* label = target->getComponent<Text>()) return label->text;
  auto* value = target->getComponent<TextValue>();
  return value ? value->text : std::string();
}

}  // namespace vt::rope
