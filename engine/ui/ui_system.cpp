/*
 * Lays out the canvases, routes pointer and key input to their controls, and draws them. A layout
 * pass refreshes the controls, then computes rectangles from each root canvas down. Drawing and
 * hit testing use the same flat list of visible graphics, read forwards to draw and backwards to
 * find what is on top. Input is handled after layout because it compares the pointer and the
 * controls' centres with those rectangles. The pressed control, the focused control and the
 * stick's direction are kept between frames, so drags and held sticks span several calls.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/render/enabled_list.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_draw_context.h"
#include "engine/ui/world_pin.h"

namespace vt {

namespace {

std::vector<Canvas*> rootCanvases(World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : EnabledList<Canvas>::all())
    if (&c->world() == &world && c->isRootCanvas()) out.push_back(c);
  // The stable sort keeps canvases with equal sortingOrder in list order, so which one is on top
  // does not flicker between frames.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void layoutChildren(Transform& t, const UiRect& rect) {
  for (Transform* child : t.children()) {
    UiRect own;
    if (RectTransform* rt = child->gameObject().getComponent<RectTransform>()) {
      // The pin must set anchoredPosition before rt->layout runs, or the element would trail its
      // world point by one pass. When the pin has no answer the old position stays.
      if (const WorldPin* pin = child->gameObject().getComponent<WorldPin>(); pin && pin->enabled())
        if (auto at = pin->anchoredPositionFor(*rt, rect)) rt->anchoredPosition = *at;
      own = rt->layout(rect);
    } else {
      // A plain object passes its parent's rectangle on, seen from where it stands.
      Vec2 at = child->localPosition().xy();
      // A parent rectangle from (-100, -50) to (100, 50) seen by a child at (30, 10) becomes
      // (-130, -60) to (70, 40).
      own = {rect.min - at, rect.max - at};
    }
    layoutChildren(*child, own);
  }
}

// Walks parents before children, so children draw over them. An inactive object ends its whole
// branch. Alpha multiplies down the tree, 0.5 inside 0.5 giving 0.25, and once a group stops
// blocking raycasts no group below can turn that back on.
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

// Runs before the rectangles are computed, so what the controls change here is laid out in the
// same pass. This is also where a toggle set without notification gets its check mark updated.
void refreshControls(World& world) {
  for (Selectable* s : EnabledList<Selectable>::all()) {
    if (&s->world() != &world) continue;
    if (auto* slider = dynamic_cast<Slider*>(s)) slider->updateVisuals();
    if (auto* toggle = dynamic_cast<Toggle*>(s)) toggle->updateVisuals();
    s->refreshLook();
  }
}

// Climbs from the graphic to the nearest active, enabled control, since the hit is often a label
// or icon inside it. The root canvas's own object is still checked before the climb stops. A
// control that is not interactable is returned too, so callers must test for that.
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

// Walks the given roots directly instead of the enabled list, so hidden canvases and images are
// included. All canvases are laid out before the first image is prefetched.
void UiSystem::prefetchSprites(const std::vector<GameObject*>& roots, RenderSystem& render) {
  for (GameObject* root : roots)
    for (Canvas* c : root->getComponentsInChildren<Canvas>(true)) {
      if (!c->isRootCanvas()) continue;
      c->fitScreen(Screen::width(), Screen::height());
      layoutChildren(c->transform(), c->rect());
    }
  for (GameObject* root : roots)
    for (Image* image : root->getComponentsInChildren<Image>(true))
      image->prefetch(render.catalog(), render.sprites(), Screen::height(), drawsWhenLive(*image));
}

void UiSystem::layout(World& world, int w, int h) {
  refreshControls(world);
  for (Canvas* c : rootCanvases(world)) {
    c->fitScreen(w, h);
    layoutChildren(c->transform(), c->rect());
  }
}

Graphic* UiSystem::raycast(World& world, Vec2 screen) {
  return raycast(collectUiGraphics(world), screen);
}

Graphic* UiSystem::raycast(const std::vector<UiDrawItem>& items, Vec2 screen) {
  // The last item drawn is the topmost, so the search runs from the end and the first match wins.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->raycastTarget && it->blocksRaycasts &&
        it->graphic->containsScreenPoint(screen))
      return it->graphic;
  return nullptr;
}

std::optional<Vec2> UiSystem::screenPointOf(GameObject& element) {
  RectTransform* rt = element.getComponent<RectTransform>();
  if (!rt || !element.getComponentInParent<Canvas>()) return std::nullopt;
  // The centre is read only after a fresh layout, so it reflects changes made since the frame
  // began.
  layout(element.world(), Screen::width(), Screen::height());
  return rt->screenCenter();
}

void UiSystem::onFrameStart(Engine& engine) {
  layout(engine.world(), Screen::width(), Screen::height());
  handlePointer(engine);
  handleFocusKeys(engine);
}

UiSystem* UiSystem::current() {
  Engine* e = Engine::current();
  return e ? e->system<UiSystem>() : nullptr;
}

std::vector<Selectable*> UiSystem::focusCandidates(World& world, int w, int h) {
  std::vector<Selectable*> out;
  std::vector<UiRect> rects;
  for (Selectable* s : EnabledList<Selectable>::all()) {
    if (&s->world() != &world || !s->isActiveAndEnabled() || !s->isInteractable()) continue;
    RectTransform* rt = s->getComponent<RectTransform>();
    if (!rt) continue;
    Vec2 c = rt->screenCenter();
    if (c.x < 0 || c.y < 0 || c.x > float(w) || c.y > float(h)) continue;
    // Only what a press at its centre would reach: a panel over it hides it from the keys too.
    Graphic* hit = raycast(world, c);
    // The hit may be a child graphic of the control, so the comparison is with the control above
    // it, not with the graphic.
    if (!hit || controlAbove(hit) != s) continue;
    out.push_back(s);
  }
  return out;
}

// The reference outlives a hidden ring, which lets the ring come back on the same control later.
Selectable* UiSystem::focused() const {
  Selectable* s = focused_.get();
  return ringShown_ && s && s->isActiveAndEnabled() && s->isInteractable() ? s : nullptr;
}

namespace {

// Needs a RectTransform on the control and does not check for one: focusCandidates filters on it
// and drawFocusRing tests first. Taking the extremes of all four corners gives a rotated control
// an upright box around it.
UiRect screenBox(const Selectable& s) {
  Vec2 corners[4];
  s.getComponent<RectTransform>()->screenCorners(corners);
  UiRect box{corners[0], corners[0]};
  for (const Vec2& p : corners) {
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  return box;
}

// The direction the arrows, the d-pad or the left stick (past half way) give this frame.
std::optional<FocusMove> pressedDirection(const InputState& s, int& stickDirection) {
  std::optional<FocusMove> move;
  // Later tests overwrite earlier ones, so Up and Right in one frame give Right, and Tab below
  // beats them all.
  if (s.keyDown(KeyCode::UpArrow) || s.padButtonDown(PadButton::DPadUp)) move = FocusMove::Up;
  if (s.keyDown(KeyCode::DownArrow) || s.padButtonDown(PadButton::DPadDown)) move = FocusMove::Down;
  if (s.keyDown(KeyCode::LeftArrow) || s.padButtonDown(PadButton::DPadLeft)) move = FocusMove::Left;
  if (s.keyDown(KeyCode::RightArrow) || s.padButtonDown(PadButton::DPadRight))
    move = FocusMove::Right;
  float x = s.padAxis(PadAxis::LeftX), y = s.padAxis(PadAxis::LeftY);
  int stick = -1;
  // The stronger axis decides: (0.8, 0.6) is Right, and an exact diagonal counts as vertical.
  if (std::max(std::fabs(x), std::fabs(y)) > 0.5f)
    stick = std::fabs(x) > std::fabs(y) ? int(x > 0 ? FocusMove::Right : FocusMove::Left)
                                        : int(y > 0 ? FocusMove::Up : FocusMove::Down);
  // Only a change of direction moves the focus, so a held stick steps once. The direction is
  // stored even when a key took the move, or the stick would step again next frame.
  if (stick >= 0 && stick != stickDirection && !move) move = FocusMove(stick);
  stickDirection = stick;
  if (s.keyDown(KeyCode::Tab))
    move = s.key(KeyCode::LeftShift) || s.key(KeyCode::RightShift) ? FocusMove::Previous
                                                                   : FocusMove::Next;
  return move;
}

}  // namespace

void UiSystem::handleFocusKeys(Engine& engine) {
  InputSystem* input = engine.system<InputSystem>();
  if (!input) return;
  const InputState& s = input->state();
  if (s.mouseButtonDown(0) && !s.pointerSynthesized()) ringShown_ = false;
  bool alt = s.key(KeyCode::LeftAlt) || s.key(KeyCode::RightAlt);
  // F11 and Alt+Enter switch fullscreen in every scene; the platform follows the choice.
  if (s.keyDown(KeyCode::F11) || (alt && s.keyDown(KeyCode::Return))) {
    PlayerPreferences p = Preferences::get();
    p.fullscreen = !p.fullscreen;
    Preferences::set(p);
  }
  // Called before the claim check so stickDirection_ stays current; otherwise a stick held while
  // the keys were claimed would move the focus when the claim ends.
  std::optional<FocusMove> move = pressedDirection(s, stickDirection_);
  bool submit = (s.keyDown(KeyCode::Return) && !alt) || s.padButtonDown(PadButton::A);
  if (input->playKeysClaimed()) return;
  if (!move && !submit) return;
  World& world = engine.world();
  std::vector<Selectable*> candidates = focusCandidates(world, Screen::width(), Screen::height());
  auto at = std::find(candidates.begin(), candidates.end(), focused_.get());
  if (at == candidates.end() || !ringShown_) {
    // The first key shows where focus is instead of acting blindly.
    std::vector<UiRect> rects;
    for (Selectable* c : candidates) rects.push_back(screenBox(*c));
    // If the old control can still be pressed, the ring returns to it; a new one is picked only
    // when it cannot.
    if (at == candidates.end()) {
      std::optional<size_t> first =
          firstFocus(rects, Vec2{float(Screen::width()), float(Screen::height())} * 0.5f);
      focused_ = first ? candidates[*first] : nullptr;
    }
    ringShown_ = focused_.get() != nullptr;
    return;
  }
  Selectable* current = *at;
  // Submit wins over a move in the same frame, and does nothing on controls other than buttons and
  // toggles.
  if (submit) {
    if (auto* button = dynamic_cast<Button*>(current))
      world.guard(*button, "submit", [&] { button->click(); });
    else if (auto* toggle = dynamic_cast<Toggle*>(current))
      world.guard(*toggle, "submit", [&] { toggle->setIsOn(!toggle->isOn()); });
    return;
  }
  if (auto* slider = dynamic_cast<Slider*>(current);
      slider && (*move == FocusMove::Left || *move == FocusMove::Right)) {
    float step = (slider->maxValue - slider->minValue) / 10;
    // A whole-number range of 0 to 3 gives a step of 0.3, which rounds to 0; the minimum of 1
    // keeps the slider moving.
    if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
    bool reversed = slider->direction == SliderDirection::RightToLeft;
    // Right raises the value and Left lowers it, swapped for a right-to-left slider so the handle
    // follows the key.
    float sign = (*move == FocusMove::Right) != reversed ? 1.0f : -1.0f;
    world.guard(*slider, "submit", [&] { slider->setValue(slider->value() + sign * step); });
    return;
  }
  std::vector<UiRect> rects;
  for (Selectable* c : candidates) rects.push_back(screenBox(*c));
  // The rectangles share the candidates' indices, so the result picks directly from them. Without
  // a neighbour the focus stays.
  if (std::optional<size_t> next = focusNeighbour(rects, size_t(at - candidates.begin()), *move))
    focused_ = candidates[*next];
}

void UiSystem::drawFocusRing(RenderSystem& render) const {
  Selectable* s = focused();
  if (!s || !s->getComponent<RectTransform>()) return;
  Renderer& frame = render.renderer();
  UiRect box = screenBox(*s);
  int h = frame.height();
  // Frame pixels are y down. A light ring inside a dark one reads over any background.
  auto ring = [&](int grow, int width, Color color) {
    int x0 = int(std::floor(box.min.x)) - grow, x1 = int(std::ceil(box.max.x)) + grow;
    // Flips y: with a height of 720 and grow 7, a box from 100 to 140 becomes rows 573 to 627.
    int y0 = h - int(std::ceil(box.max.y)) - grow, y1 = h - int(std::floor(box.min.y)) + grow;
    DrawList& d = frame.draw();
    d.fill({x0, y0, x1, y0 + width}, color);
    d.fill({x0, y1 - width, x1, y1}, color);
    d.fill({x0, y0 + width, x0 + width, y1 - width}, color);
    d.fill({x1 - width, y0 + width, x1, y1 - width}, color);
  };
  // The dark band covers 7 to 4 pixels outside the box and the light one 4 to 0, so they meet
  // without overlapping and leave the control uncovered.
  ring(7, 3, Color{0.05f, 0.05f, 0.1f, 0.9f});
  ring(4, 4, Color{1.0f, 0.86f, 0.2f, 1.0f});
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
  // A press the game made from keys is a world drag, never a press on the UI.
  if (s.pointerSynthesized() && (s.mouseButton(0) || s.mouseButtonUp(0))) {
    pressTaken_ = false;
    pressed_ = nullptr;
    input->setUiPointerState(false, false);
    return;
  }
  if (s.mouseButtonDown(0)) {
    // A graphic without a control, such as a plain panel, still takes the press away from the
    // game.
    pressTaken_ = hover != nullptr;
    pressed_ = nullptr;
    if (hover)
      if (Selectable* control = controlAbove(hover); control && control->isInteractable()) {
        pressed_ = control;
        world.guard(*control, "pointerDown", [&] { control->pointerDown(pointer); });
      }
  } else if (s.mouseButton(0)) {
    // The pressed control keeps receiving the drag even after the pointer has left it.
    if (Selectable* control = pressed_.get())
      world.guard(*control, "pointerDrag", [&] { control->pointerDrag(pointer); });
  }
  // Not an else branch: a press and release within one frame must deliver both calls.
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
      // The context is shared by all items, so alpha has to be set before each draw.
      ctx.alpha = item.alpha;
      item.graphic->drawUi(ctx);
    }
  });
}

void UiSystem::onRender(Engine& engine) {
  if (RenderSystem* render = engine.system<RenderSystem>(); render && render->drawsFrames()) {
    draw(engine.world(), *render);
    // Drawn after the canvases so that none of them covers the ring.
    drawFocusRing(*render);
  }
}

}  // namespace vt
