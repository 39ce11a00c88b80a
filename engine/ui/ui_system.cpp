#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/render/enabled_list.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_draw_context.h"

namespace vt {

namespace {

std::vector<Canvas*> rootCanvases(World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : EnabledList<Canvas>::all())
    if (&c->world() == &world && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void layoutChildren(Transform& t, const UiRect& rect) {
  for (Transform* child : t.children()) {
    UiRect own;
    if (RectTransform* rt = child->gameObject().getComponent<RectTransform>()) {
      own = rt->layout(rect);
    } else {
      // A plain object passes its parent's rectangle on, seen from where it stands.
      Vec2 at = child->localPosition().xy();
      own = {rect.min - at, rect.max - at};
    }
    layoutChildren(*child, own);
  }
}

void collect(Transform& t, float alpha, bool blocks, std::vector<UiDrawItem>& out) {
  GameObject& o = t.gameObject();
  if (!o.activeInHierarchy()) return;
  for (CanvasGroup* g : o.getComponents<CanvasGroup>()) {
    alpha *= mathf::clamp01(g->alpha);
    blocks = blocks && g->blocksRaycasts;
  }
  for (Graphic* g : o.getComponents<Graphic>())
    if (g->enabled()) out.push_back({g, alpha, blocks});
  for (Transform* child : t.children()) collect(*child, alpha, blocks, out);
}

void refreshControls(World& world) {
  for (Selectable* s : EnabledList<Selectable>::all()) {
    if (&s->world() != &world) continue;
    if (auto* slider = dynamic_cast<Slider*>(s)) slider->updateVisuals();
    if (auto* toggle = dynamic_cast<Toggle*>(s)) toggle->updateVisuals();
    s->refreshLook();
  }
}

Selectable* controlAbove(Graphic* hit) {
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    for (Selectable* s : t->gameObject().getComponents<Selectable>())
      if (s->isActiveAndEnabled()) return s;
    if (t->gameObject().getComponent<Canvas>() &&
        t->gameObject().getComponent<Canvas>()->isRootCanvas())
      break;
  }
  return nullptr;
}

}  // namespace

std::vector<UiDrawItem> collectUiGraphics(World& world) {
  std::vector<UiDrawItem> out;
  for (Canvas* c : rootCanvases(world)) collect(c->transform(), 1, true, out);
  return out;
}

void UiSystem::layout(World& world, int w, int h) {
  refreshControls(world);
  for (Canvas* c : rootCanvases(world)) {
    c->fitScreen(w, h);
    layoutChildren(c->transform(), c->rect());
  }
}

Graphic* UiSystem::raycast(World& world, Vec2 screen) {
  std::vector<UiDrawItem> items = collectUiGraphics(world);
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->raycastTarget && it->blocksRaycasts &&
        it->graphic->containsScreenPoint(screen))
      return it->graphic;
  return nullptr;
}

std::optional<Vec2> UiSystem::screenPointOf(GameObject& element) {
  RectTransform* rt = element.getComponent<RectTransform>();
  if (!rt || !element.getComponentInParent<Canvas>()) return std::nullopt;
  layout(element.world(), Screen::width(), Screen::height());
  return rt->screenCenter();
}

void UiSystem::onFrameStart(Engine& engine) {
  layout(engine.world(), Screen::width(), Screen::height());
  handlePointer(engine);
}

void UiSystem::handlePointer(Engine& engine) {
  InputSystem* input = engine.system<InputSystem>();
  if (!input) return;
  const InputState& s = input->state();
  World& world = engine.world();
  Vec2 pointer = s.mousePosition();
  // A press stays taken through the frame it is released in.
  if (!s.mouseButton(0) && !s.mouseButtonUp(0)) pressTaken_ = false;
  Graphic* hover = raycast(world, pointer);
  if (s.mouseButtonDown(0)) {
    pressTaken_ = hover != nullptr;
    pressed_ = nullptr;
    if (hover)
      if (Selectable* control = controlAbove(hover); control && control->isInteractable()) {
        pressed_ = control;
        world.guard(*control, "pointerDown", [&] { control->pointerDown(pointer); });
      }
  } else if (s.mouseButton(0)) {
    if (Selectable* control = pressed_.get())
      world.guard(*control, "pointerDrag", [&] { control->pointerDrag(pointer); });
  }
  if (s.mouseButtonUp(0)) {
    if (Selectable* control = pressed_.get()) {
      bool inside = hover && controlAbove(hover) == control;
      world.guard(*control, "pointerUp", [&] { control->pointerUp(pointer, inside); });
    }
    pressed_ = nullptr;
  }
  input->setUiPointerState(hover != nullptr, pressTaken_);
}

void UiSystem::draw(World& world, RenderSystem& render) {
  Renderer& frame = render.renderer();
  layout(world, frame.width(), frame.height());
  UiDrawContext ctx{frame.draw(),     frame.height(),   1,
                    render.catalog(), render.sprites(), render.text()};
  std::vector<UiDrawItem> items = collectUiGraphics(world);
  render.drawDecodingTogether([&] {
    for (const UiDrawItem& item : items) {
      ctx.alpha = item.alpha;
      item.graphic->drawUi(ctx);
    }
  });
}

void UiSystem::onRender(Engine& engine) {
  if (RenderSystem* render = engine.system<RenderSystem>()) draw(engine.world(), *render);
}

}  // namespace vt
