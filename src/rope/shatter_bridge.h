#pragma once
// Breaks an object's sprite into falling fragments through the platform's sprite-shattering
// component (the original object is removed). The one place the rope game reaches it.

namespace vt {
class GameObject;
}

namespace vt::rope {

void shatterSprite(GameObject& object);

}  // namespace vt::rope
