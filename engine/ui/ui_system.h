#pragma once
// The UI's part of the frame. At frame start (after input) it lays out every canvas, finds
// the topmost raycast target under the pointer, delivers presses, drags and releases to the
// controls and tells the input layer whether the pointer is over the UI and whether the
// current press belongs to it (Input::isPointerOverUI / isPressTakenByUI), all before game
// code runs. At render it lays out again and draws every canvas over the world.
//
// Keyboard and gamepad: arrows, the d-pad or the left stick move a focus ring between the
// controls a player can press now (on screen, interactable, not covered), Tab and Shift+Tab
// step through them in reading order, Enter or A presses the focused one, and Left/Right
// move a focused slider. Keys a game claims for play (InputSystem::claimPlayKeys) are left
// alone. A real pointer press hides the ring.
//
// Add it after the InputSystem and the RenderSystem (engine/ui/platform.h does).

#include <optional>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vt {

class GameObject;
class Graphic;
class RenderSystem;
class Selectable;
class World;
struct UiDrawItem;

class UiSystem : public EngineSystem {
 public:
  void onFrameStart(Engine& engine) override;
  void onRender(Engine& engine) override;

  // Lays out every canvas of `world` for a screen of the given size.
  static void layout(World& world, int screenWidth, int screenHeight);
  // The topmost graphic with raycastTarget under a screen point (pixels, y up); null if none.
  static Graphic* raycast(World& world, Vec2 screen);
  // The same over graphics collected once (collectUiGraphics), for many points in one frame.
  static Graphic* raycast(const std::vector<UiDrawItem>& items, Vec2 screen);
  // The centre of an element's rectangle in screen pixels, after laying the world out; empty
  // for an object without a RectTransform under a canvas.
  static std::optional<Vec2> screenPointOf(GameObject& element);

  // Lays out a new scene's canvases and names the sprites of its pictures, hidden ones too,
  // to the sprite cache (a SpritePrefetcher).
  static void prefetchSprites(const std::vector<GameObject*>& roots, RenderSystem& render);

  // Draws every canvas of `world` into the render system's frame.
  static void draw(World& world, RenderSystem& render);

  // The control a player can press by keys, in reading order, for a screen of that size.
  static std::vector<Selectable*> focusCandidates(World& world, int screenWidth, int screenHeight);
  // The focused control, while the ring shows; null otherwise.
  Selectable* focused() const;
  // The system of the current engine; null without one.
  static UiSystem* current();

 private:
  void handlePointer(Engine& engine);
  void handleFocusKeys(Engine& engine);
  void drawFocusRing(RenderSystem& render) const;
  Ref<Selectable> pressed_;
  bool pressTaken_ = false;
  Ref<Selectable> focused_;
  bool ringShown_ = false;
  int stickDirection_ = -1;  // the left stick's direction last frame (a FocusMove), -1 none
};

// The graphics of `world` in drawing order (canvases by sortingOrder, then hierarchy order)
// with the alpha and raycast blocking of their canvas groups.
struct UiDrawItem {
  Graphic* graphic;
  float alpha;
  bool blocksRaycasts;
};
std::vector<UiDrawItem> collectUiGraphics(World& world);

}  // namespace vt
