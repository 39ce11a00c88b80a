#pragma once
// Breaks an object's sprite into falling fragments through the platform's sprite shattering
// (the original object is removed).

namespace vt {
class GameObject;
}

namespace vt::rope {

void shatterSprite(GameObject& object);

}  // namespace vt::rope
