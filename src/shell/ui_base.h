#pragma once
// Panel animation: a panel's elements fly in from the sides, fade and grow when it opens, and
// fly out before it hides. Each group of elements is a UiElementSet; UIBase sits on the panel
// object and runs TweenInAllElements whenever the panel is enabled.
//
// UI tweens run on real time, so a panel animates while the game is paused (timeScale 0).
// An element is placed through its RectTransform's anchoredPosition when it has one (that
// survives the layout pass even before the first frame), else its local position. Each
// element's home position and each picture's own opacity are taken the first time the panel
// touches them, so a panel closed half-way through opening still comes back where it belongs.

#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace vt {

class GameObject;

struct UiElementSet {
  std::vector<ObjectRef> elements;
  float distance = 500;
  float time = 0.4f;
  float Delay = 0;
  float elementsDelay = 0.01f;
  bool needFade = true;

  // Delay of element `index`: Delay + elementsDelay × index.
  float delayOf(size_t index) const { return Delay + elementsDelay * float(index); }
  bool empty() const;
};

template <>
struct FieldTraits<UiElementSet> {
  static constexpr const char* typeName = "UiElementSet";
  static constexpr bool readsViews = true;
  static void read(const nlohmann::json& j, UiElementSet& out, ReadContext& ctx);
  static void read(JsonView j, UiElementSet& out, ReadContext& ctx);
  static nlohmann::json write(const UiElementSet& v, WriteContext& ctx);
};

// The base the panels' button handlers derive from; its one action does nothing.
class CommonUIActions : public Component {
 public:
  virtual void Action1() {}
};

class UIBase : public CommonUIActions {
 public:
  UiElementSet topElements, bottomElements, leftElements, rightElements, onlyFadeElements,
      AnimElements, scaleElements;
  Ease momentEaseIn = Ease::OutBack;
  Ease momentEaseOut = Ease::OutBounce;
  bool needBtnOpenSound = true;  // opening the panel sets the game speed back to normal
  float outDelay = 0.1f;
  bool needFade = true;
  bool IsScaleAnim = false;

  void OnEnable() override;

  void TweenInAllElements();
  void TweenOutAllElements();
  void ScaleAllElements();
  void OnCompleteTween();
  void FadeIn(GameObject* element, float delay, float time);
  void FadeOut(GameObject* element, float delay, float time);
  void ScaleLoopObjects();
  void StopScaleLoopObjects();

  // Seconds from TweenOutAllElements to OnCompleteTween.
  float closingSeconds() const;

 private:
  enum class Side { Top, Bottom, Left, Right };
  static Vec2 outward(Side side, float distance);
  void moveGroupIn(const UiElementSet& group, Side side);
  void moveGroupOut(const UiElementSet& group, Side side);
  Vec2 homeOf(GameObject& element);
  void fadeTo(GameObject& element, bool opaque, float delay, float time, Ease curve);
  Co completeAfter(float seconds);

  std::unordered_map<ObjectId, Vec2> home_;
  std::unordered_map<ComponentId, float> ownAlpha_;
  CoroutineHandle closing_;
};

// Where UIBase places an element: its anchoredPosition, or its local position without a
// RectTransform.
Vec2 uiPlacement(const GameObject& element);
void setUiPlacement(GameObject& element, Vec2 position);

}  // namespace vt
