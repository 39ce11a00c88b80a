/*
 * Forwards static input queries to the InputSystem of the current engine. The system is looked up
 * on each call and no pointer is kept, so the answers follow a change of engine. Nearly all
 * queries read the frame's InputState; the back key and the UI queries go to the system itself.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"

namespace vt {

namespace {
// Null when there is no engine or the engine has no input system, so each caller tests the pointer
// before using it.
const InputSystem* current() {
  Engine* e = Engine::current();
  return e ? e->system<InputSystem>() : nullptr;
}
}  // namespace

bool Input::getMouseButton(int button) {
  auto* s = current();
  return s && s->state().mouseButton(button);
}
bool Input::getMouseButtonDown(int button) {
  auto* s = current();
  return s && s->state().mouseButtonDown(button);
}
bool Input::getMouseButtonUp(int button) {
  auto* s = current();
  return s && s->state().mouseButtonUp(button);
}
Vec3 Input::mousePosition() {
  auto* s = current();
  // The fallback is the origin, which is also a real screen position, the bottom-left corner.
  return s ? Vec3(s->state().mousePosition()) : Vec3{};
}
int Input::touchCount() {
  auto* s = current();
  return s ? s->state().touchCount() : 0;
}
Touch Input::getTouch(int index) {
  auto* s = current();
  // Checked here because InputState::touch() throws on an index out of range.
  if (!s || index < 0 || index >= s->state().touchCount()) return {};
  return s->state().touch(index);
}
bool Input::anyKey() {
  auto* s = current();
  return s && s->state().anyKey();
}
bool Input::anyKeyDown() {
  auto* s = current();
  return s && s->state().anyKeyDown();
}
bool Input::getKey(KeyCode key) {
  auto* s = current();
  return s && s->state().key(key);
}
bool Input::getKeyDown(KeyCode key) {
  auto* s = current();
  return s && s->state().keyDown(key);
}
bool Input::getKeyUp(KeyCode key) {
  auto* s = current();
  return s && s->state().keyUp(key);
}
bool Input::getPadButton(PadButton button) {
  auto* s = current();
  return s && s->state().padButton(button);
}
bool Input::getPadButtonDown(PadButton button) {
  auto* s = current();
  return s && s->state().padButtonDown(button);
}
float Input::getPadAxis(PadAxis axis) {
  auto* s = current();
  return s ? s->state().padAxis(axis) : 0.0f;
}
bool Input::takeBackKey() {
  // Taking the key changes the input system's state, so this fetches a non-const pointer instead
  // of using current().
  Engine* e = Engine::current();
  InputSystem* s = e ? e->system<InputSystem>() : nullptr;
  return s && s->takeBackKey();
}
bool Input::isPointerOverUI() {
  auto* s = current();
  return s && s->pointerOverUi();
}
bool Input::isPressTakenByUI() {
  auto* s = current();
  return s && s->pressTakenByUi();
}

}  // namespace vt
