/*
 * Reads and writes element groups as JSON and animates a panel's opening and closing. Enabling the
 * panel starts the inward tweens. TweenOutAllElements starts the outward ones and a coroutine that
 * waits closingSeconds before OnCompleteTween puts the moved elements back home and deactivates
 * the panel. Both directions share the cached home positions and opacities, and `closing_` holds
 * the pending close so that reopening can cancel it.
 */
#include "src/shell/ui_base.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace vt {

using nlohmann::json;

bool UiElementSet::empty() const {
  return elements.empty();
}

namespace {

// One reader for either kind of document, so both give the same messages.
template <class J>
void readElementSet(const J& j, UiElementSet& out, ReadContext& ctx) {
  if (!detail::isObject(j)) return ctx.fail("expected a group object {\"elements\": [...], ...}");
  // A key that is absent leaves its field of `out` untouched, so a freshly made set keeps its
  // defaults, such as distance 500. Keys starting with two slashes are accepted and ignored, which
  // lets a document carry notes.
  detail::forEachMemberOf(j, [&](std::string_view key, const auto& value) {
    if (key == "elements")
      FieldTraits<std::vector<ObjectRef>>::read(value, out.elements, ctx);
    else if (key == "distance")
      FieldTraits<float>::read(value, out.distance, ctx);
    else if (key == "time")
      FieldTraits<float>::read(value, out.time, ctx);
    else if (key == "Delay")
      FieldTraits<float>::read(value, out.Delay, ctx);
    else if (key == "elementsDelay")
      FieldTraits<float>::read(value, out.elementsDelay, ctx);
    else if (key == "needFade")
      FieldTraits<bool>::read(value, out.needFade, ctx);
    else if (!key.starts_with("//")) {
      ctx.fail("unknown key '" + std::string(key) + "' in an element group");
      return false;
    }
    return true;
  });
}

}  // namespace

void FieldTraits<UiElementSet>::read(const json& j, UiElementSet& out, ReadContext& ctx) {
  readElementSet(j, out, ctx);
}
void FieldTraits<UiElementSet>::read(JsonView j, UiElementSet& out, ReadContext& ctx) {
  readElementSet(j, out, ctx);
}

json FieldTraits<UiElementSet>::write(const UiElementSet& v, WriteContext& ctx) {
  return {{"elements", FieldTraits<std::vector<ObjectRef>>::write(v.elements, ctx)},
          {"distance", detail::shortestFloat(v.distance)},
          {"time", detail::shortestFloat(v.time)},
          {"Delay", detail::shortestFloat(v.Delay)},
          {"elementsDelay", detail::shortestFloat(v.elementsDelay)},
          {"needFade", v.needFade}};
}

Vec2 uiPlacement(const GameObject& element) {
  if (auto* rect = element.getComponent<RectTransform>()) return rect->anchoredPosition;
  return element.transform().localPosition().xy();
}

void setUiPlacement(GameObject& element, Vec2 position) {
  if (auto* rect = element.getComponent<RectTransform>()) {
    rect->anchoredPosition = position;
    return;
  }
  // Only x and y are replaced; z is carried over so that moving an element does not change its
  // depth.
  Vec3 local = element.transform().localPosition();
  element.transform().setLocalPosition({position.x, position.y, local.z});
}

namespace {

// Moves the placement from `from` to `to` over `time` after `delay`, on real time.
void tweenPlacement(GameObject& element, Vec2 from, Vec2 to, float time, float delay, Ease curve) {
  // The callback holds a reference rather than a pointer and looks the object up on each step,
  // because the element may be destroyed while the tween runs.
  ObjectRef target(&element);
  Tween::value(0, 1, time,
               [target, from, to](float t) {
                 // With from.y 600 and to.y 100, t = 0.5 gives 350. An overshooting curve such as
                 // OutBack passes values above 1, so t = 1.1 gives 50, beyond the target, before
                 // it settles.
                 if (GameObject* o = target.get()) setUiPlacement(*o, from + (to - from) * t);
               })
      .setDelay(delay)
      .setEase(curve)
      .setRealTime()
      .linkTo(element);
}

}  // namespace

Vec2 UIBase::outward(Side side, float distance) {
  switch (side) {
    case Side::Top:
      return {0, distance};
    case Side::Bottom:
      return {0, -distance};
    case Side::Left:
      return {-distance, 0};
    case Side::Right:
      return {distance, 0};
  }
  return {};
}

Vec2 UIBase::homeOf(GameObject& element) {
  // try_emplace keeps the first stored value, so the current placement counts only on the first
  // call for an element. That call must come before anything moves it. Later calls in mid-flight
  // still return the original home.
  return home_.try_emplace(element.id(), uiPlacement(element)).first->second;
}

void UIBase::OnEnable() {
  TweenInAllElements();
}

void UIBase::TweenInAllElements() {
  // A close may still be waiting when the panel is reopened. Left running, it would deactivate the
  // panel in the middle of the new opening.
  if (closing_.valid()) {
    stopCoroutine(closing_);
    closing_ = {};
  }
  if (needBtnOpenSound) Time::setTimeScale(1);
  moveGroupIn(topElements, Side::Top);
  moveGroupIn(bottomElements, Side::Bottom);
  moveGroupIn(leftElements, Side::Left);
  moveGroupIn(rightElements, Side::Right);
  for (size_t i = 0; i < onlyFadeElements.elements.size(); ++i)
    if (GameObject* e = onlyFadeElements.elements[i].get())
      if (onlyFadeElements.needFade) {
        // The kill has to precede FadeIn, or it could take the new fade with it.
        Tween::kill(*e);
        FadeIn(e, onlyFadeElements.delayOf(i), onlyFadeElements.time);
      }
  ScaleAllElements();
}

void UIBase::moveGroupIn(const UiElementSet& group, Side side) {
  for (size_t i = 0; i < group.elements.size(); ++i) {
    GameObject* e = group.elements[i].get();
    if (!e) continue;
    float d = group.delayOf(i);
    Vec2 home = homeOf(*e);
    // For a top element with home (0, 100) and distance 500, the start is (0, 600). Home is read
    // before the element is moved, and old tweens are killed before new ones are added.
    Vec2 away = home + outward(side, group.distance);
    Tween::kill(*e);
    if (group.needFade) FadeIn(e, d, group.time);
    // The element is moved at once because its tween may wait for a delay. Without this it would
    // sit at its old place until the delay ran out and then jump.
    setUiPlacement(*e, away);
    tweenPlacement(*e, away, home, group.time, d, momentEaseIn);
  }
}

void UIBase::ScaleAllElements() {
  for (size_t i = 0; i < scaleElements.elements.size(); ++i) {
    GameObject* e = scaleElements.elements[i].get();
    if (!e) continue;
    // Starts from nothing in x and y, and the tween ends at scale 1 whatever scale the element had
    // before.
    e->transform().setLocalScale({0, 0, 1});
    Tween::scale(*e, {1, 1, 1}, scaleElements.time)
        .setDelay(scaleElements.delayOf(i))
        .setEase(momentEaseIn)
        .setRealTime();
  }
}

void UIBase::TweenOutAllElements() {
  moveGroupOut(topElements, Side::Top);
  moveGroupOut(bottomElements, Side::Bottom);
  moveGroupOut(leftElements, Side::Left);
  moveGroupOut(rightElements, Side::Right);
  for (const ObjectRef& ref : onlyFadeElements.elements)
    if (GameObject* e = ref.get())
      if (onlyFadeElements.needFade) {
        Tween::kill(*e);
        FadeOut(e, 0, onlyFadeElements.time);
      }
  // A repeated close restarts the wait, so only one completion is pending at a time.
  if (closing_.valid()) stopCoroutine(closing_);
  closing_ = startCoroutine(completeAfter(closingSeconds()));
}

void UIBase::moveGroupOut(const UiElementSet& group, Side side) {
  for (const ObjectRef& ref : group.elements) {
    GameObject* e = ref.get();
    if (!e) continue;
    Vec2 home = homeOf(*e);
    Tween::kill(*e);
    if (group.needFade) FadeOut(e, 0, group.time);
    // Starts from where the element is now, so closing a half-open panel does not make it jump.
    // The delay is 0, so all elements of a group leave together and the group's delays apply only
    // to opening.
    tweenPlacement(*e, uiPlacement(*e), home + outward(side, group.distance), group.time, 0,
                   momentEaseOut);
  }
}

float UIBase::closingSeconds() const {
  // Adds up the times of the non-empty groups although they animate side by side, so the wait
  // covers the longest one. Two filled groups of 0.4 s give 0.4 + 0.4 + 0.2 = 1.0 s, and with no
  // filled group it is 0.2 s. Scale elements are not counted because closing does not animate
  // them.
  float total = 0;
  for (const UiElementSet* g :
       {&topElements, &bottomElements, &leftElements, &rightElements, &onlyFadeElements})
    if (!g->empty()) total += g->time;
  return total + 0.2f;
}

Co UIBase::completeAfter(float seconds) {
  co_await WaitForSecondsRealtime{seconds};
  // Cleared before completion, so a later opening does not try to stop a coroutine that has
  // already done its wait.
  closing_ = {};
  OnCompleteTween();
}

void UIBase::OnCompleteTween() {
  for (const UiElementSet* g : {&topElements, &bottomElements, &leftElements, &rightElements})
    for (const ObjectRef& ref : g->elements)
      if (GameObject* e = ref.get()) {
        // The tween is killed first, since one still running could move the element away from home
        // again.
        Tween::kill(*e);
        setUiPlacement(*e, homeOf(*e));
      }
  gameObject().setActive(false);
}

void UIBase::fadeTo(GameObject& element, bool opaque, float delay, float time, Ease curve) {
  for (FadeTarget* target : element.getComponentsInChildren<FadeTarget>(true)) {
    auto* component = dynamic_cast<Component*>(target);
    if (!component) continue;
    // The opacity is remembered on first touch, like the home position. A picture with alpha 0.8
    // that is interrupted at 0.3 still fades back in to 0.8, not 0.3.
    float own = ownAlpha_.try_emplace(component->id(), target->fadeColor().a).first->second;
    if (opaque) {
      // A fade in starts from clear, so elements of the only-fade group are seen to appear.
      Color c = target->fadeColor();
      c.a = 0;
      target->setFadeColor(c);
    }
    Tween::fade(*target, opaque ? own : 0.0f, time).setDelay(delay).setEase(curve).setRealTime();
  }
}

void UIBase::FadeIn(GameObject* element, float delay, float time) {
  // The panel's own `needFade` is tested here and the group's by the callers, so both must be true
  // for an element to fade.
  if (element && needFade) fadeTo(*element, true, delay, time, momentEaseIn);
}

void UIBase::FadeOut(GameObject* element, float /*delay*/, float time) {
  if (element && needFade) fadeTo(*element, false, 0, time, momentEaseOut);
}

void UIBase::ScaleLoopObjects() {
  if (!IsScaleAnim) return;
  for (const ObjectRef& ref : AnimElements.elements)
    if (GameObject* e = ref.get())
      Tween::punchScale(*e, {0.1f, 0.1f, 0.1f}, 1, 1, 1).setLoops(-1).setRealTime();
}

void UIBase::StopScaleLoopObjects() {
  for (const ObjectRef& ref : AnimElements.elements)
    if (GameObject* e = ref.get()) Tween::kill(*e);
}

}  // namespace vt
