#pragma once
// The UI's part of the frame. At frame start (after input) it lays out every canvas, finds
// the topmost raycast target under the pointer, delivers presses, drags and releases to the
// controls and tells the input layer whether the pointer is over the UI and whether the
// current press belongs to it (Input::isPointerOverUI / isPressTakenByUI), all before game
// code runs. At render it lays out again and draws every canvas over the world.
//
// Add it after the InputSystem and the RenderSystem (engine/ui/platform.h does).

#include <optional>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vt {

class Graphic;
class RenderSystem;
class Selectable;
class World;

class UiSystem : public EngineSystem {
 public:
  void onFrameStart(Engine& engine) override;
  void onRender(Engine& engine) override;

  // Lays out every canvas of `world` for a screen of the given size.
  static void layout(World& world, int screenWidth, int screenHeight);
  // The topmost graphic with raycastTarget under a screen point (pixels, y up); null if none.
  static Graphic* raycast(World& world, Vec2 screen);
  // The centre of an element's rectangle in screen pixels, after laying the world out; empty
  // for an object without a RectTransform under a canvas.
  static std::optional<Vec2> screenPointOf(GameObject& element);

  // Draws every canvas of `world` into the render system's frame.
  static void draw(World& world, RenderSystem& render);

 private:
  void handlePointer(Engine& engine);
  Ref<Selectable> pressed_;
  bool pressTaken_ = false;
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
