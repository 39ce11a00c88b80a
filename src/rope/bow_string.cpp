/*
 * Draws a string as two segments that share their middle point. Awake sets up both line objects,
 * and Update copies the anchor positions into them, so the string follows whatever moves the
 * anchors.
 */
#include "src/rope/bow_string.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace vt::rope {

void BowString::Awake() {
  line1 = makeLine("Line1");
  go1 = line1 ? &line1->gameObject() : nullptr;
  line2 = makeLine("Line2");
  go2 = line2 ? &line2->gameObject() : nullptr;
}

Ref<LineRenderer> BowString::makeLine(const char* name) {
  // The lookup has to come before createObject, because afterwards the name could match the new
  // line and destroy it.
  if (GameObject* old = find(name)) destroy(old);
  Transform* parent = transform().parent();
  GameObject& object = world().createObject(name, parent ? &parent->gameObject() : nullptr);
  auto& line = object.addComponent<LineRenderer>();
  line.material.clear();  // the default material: a solid line
  line.setColors(Color::white(), Color::white());
  line.setWidth(0.025f, 0.025f);
  line.setPositionCount(2);
  return &line;
}

void BowString::Update() {
  // With one anchor missing, both lines keep their last positions.
  if (!pos1 || !pos2 || !pos3) return;
  if (line1) {
    line1->setPosition(0, pos1->transform().position());
    line1->setPosition(1, pos2->transform().position());
  }
  if (line2) {
    line2->setPosition(0, pos2->transform().position());
    line2->setPosition(1, pos3->transform().position());
  }
}

}  // namespace vt::rope
