/*
 * Describes the UI components to the engine's type registry, binding string names to C++ fields,
 * properties and operations. registerUiTypes is the entry point: it registers layout, graphic and
 * control types in turn, then the statics for the player's preferences and the current focus. Each
 * registration passes a lambda that fills in a builder. Scene files know the types by these
 * strings, so a C++ member can be renamed freely while a changed string no longer matches existing
 * scenes.
 */
#include "engine/ui/register_types.h"

#include "engine/core/preferences.h"
#include "engine/core/type_builder.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/slider_icon.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_pin.h"

namespace vt {

namespace {

// Only what a scene sets is listed. RectTransform's computed rectangle and last written position
// stay out, because each layout works them out again.
void registerLayout() {
  registerType<Canvas>("Canvas", [](TypeBuilder<Canvas>& t) {
    t.field("scaleMode", &Canvas::scaleMode);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("screenMatchMode", &Canvas::screenMatchMode);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("portraitWidth", &Canvas::portraitWidth);
    t.field("scaleFactor", &Canvas::scaleFactor);
    t.field("sortingOrder", &Canvas::sortingOrder);
  });
  registerType<RectTransform>("RectTransform", [](TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
  });
  registerType<WorldPin>(
      "WorldPin", [](TypeBuilder<WorldPin>& t) { t.field("worldPoint", &WorldPin::worldPoint); });
  registerType<CanvasGroup>("CanvasGroup", [](TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha);
    // Selectable::isInteractable reads this flag on every group from the control up to the root,
    // so one group switched off disables all controls below it.
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  });
}

// Graphic is registered ahead of Image and Text, which name it as their base instead of listing
// color and raycastTarget again. stateTint and stateSprite are left out because
// Selectable::refreshLook overwrites them.
void registerGraphics() {
  registerType<Graphic>("Graphic", [](TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
  });
  registerType<Image>("Image", [](TypeBuilder<Image>& t) {
    t.base<Graphic>();
    t.field("sprite", &Image::sprite);
    t.field("imageType", &Image::type);  // "type" names the component in scene files
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillClockwise", &Image::fillClockwise);
    t.field("preserveAspect", &Image::preserveAspect);
    t.field("envelope", &Image::envelope);
  });
  registerType<Text>("Text", [](TypeBuilder<Text>& t) {
    t.base<Graphic>();
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("bold", &Text::bold);
    t.field("lineSpacing", &Text::lineSpacing);
    t.field("alignment", &Text::alignment);
    t.field("wrap", &Text::wrap);
    t.field("bestFit", &Text::bestFit);
    t.field("minSize", &Text::minSize);
    t.field("maxSize", &Text::maxSize);
    t.field("outlineColor", &Text::outlineColor);
    t.field("outlineWidth", &Text::outlineWidth);
    t.field("shadowColor", &Text::shadowColor);
    t.field("shadowOffset", &Text::shadowOffset);
    // The optional always holds a value here, even when the text is empty.
    t.displayText([](const Text& x) { return std::optional<std::string>(x.text); });
  });
}

// Selectable comes first because Button, Slider and Toggle name it as their base. The pressed
// state is not listed: it belongs to the pointer events, not to a scene.
void registerControls() {
  registerType<Selectable>("Selectable", [](TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable);
    t.field("transition", &Selectable::transition);
    t.field("normalColor", &Selectable::normalColor);
    t.field("pressedColor", &Selectable::pressedColor);
    t.field("disabledColor", &Selectable::disabledColor);
    t.field("colorMultiplier", &Selectable::colorMultiplier);
    t.field("pressedSprite", &Selectable::pressedSprite);
    t.field("disabledSprite", &Selectable::disabledSprite);
    t.field("targetGraphic", &Selectable::targetGraphic);
  });
  registerType<Button>("Button", [](TypeBuilder<Button>& t) {
    t.base<Selectable>();
    t.field("onClick", &Button::onClick);
    t.operation("Click", &Button::click);
  });
  registerType<Slider>("Slider", [](TypeBuilder<Slider>& t) {
    t.base<Selectable>();
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("direction", &Slider::direction);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    // A property rather than a field, since value_ is private and must pass through the clamp. The
    // setter clamps to the range as it stands at that moment, so set minValue and maxValue first:
    // with the default 0..1, a 5 is stored as 1. It does not run onValueChanged.
    t.property<float>(
        "value", [](const Slider& s) { return s.value(); },
        [](Slider& s, const float& v) { s.setValueWithoutNotify(v); });
    t.field("onValueChanged", &Slider::onValueChanged);
    // Unlike writing the "value" property, this runs onValueChanged when the clamped value differs
    // from the old one.
    t.operation("SetValue", &Slider::setValue);
  });
  // SliderIcon only watches a slider and takes no pointer input, so it has no Selectable base.
  registerType<SliderIcon>("SliderIcon", [](TypeBuilder<SliderIcon>& t) {
    t.field("slider", &SliderIcon::slider);
    t.field("onSprite", &SliderIcon::onSprite);
    t.field("offSprite", &SliderIcon::offSprite);
  });
  registerType<Toggle>("Toggle", [](TypeBuilder<Toggle>& t) {
    t.base<Selectable>();
    t.field("checkGraphic", &Toggle::checkGraphic);
    // Split like the slider's value: the property writes through the setter without notification,
    // the SetIsOn operation through setIsOn.
    t.property<bool>(
        "isOn", [](const Toggle& x) { return x.isOn(); },
        [](Toggle& x, const bool& v) { x.setIsOnWithoutNotify(v); });
    t.field("onValueChanged", &Toggle::onValueChanged);
    t.operation("SetIsOn", &Toggle::setIsOn);
  });
}

}  // namespace

void registerUiTypes() {
  addSpritePrefetcher(&UiSystem::prefetchSprites);
  registerLayout();
  registerGraphics();
  registerControls();
  // The player's choices (the settings file's); setting one writes the file like the panel.
  registerStatics("Preferences", [](StaticBuilder& s) {
    // Preferences are read and written as a whole, so a setter copies them, changes one member and
    // sets the copy back. Setting "music" this way keeps the current soundVolume.
    auto with = [](auto change) {
      PlayerPreferences p = Preferences::get();
      change(p);
      Preferences::set(p);
    };
    // The setter keeps its own copy of `with`, a local that is gone once this builder lambda
    // returns. The inner [&] may refer to v because the change runs before the setter ends. The
    // getter asks Preferences at each call, so it follows changes made elsewhere.
    s.property<float>(
        "soundVolume", [] { return Preferences::get().soundVolume; },
        [with](const float& v) { with([&](PlayerPreferences& p) { p.soundVolume = v; }); });
    s.property<bool>(
        "music", [] { return Preferences::get().music; },
        [with](const bool& v) { with([&](PlayerPreferences& p) { p.music = v; }); });
    s.property<bool>(
        "fullscreen", [] { return Preferences::get().fullscreen; },
        [with](const bool& v) { with([&](PlayerPreferences& p) { p.fullscreen = v; }); });
    s.property<bool>(
        "reduceMotion", [] { return Preferences::get().reduceMotion; },
        [with](const bool& v) { with([&](PlayerPreferences& p) { p.reduceMotion = v; }); });
  });
  // Where the keyboard and gamepad focus is, for the dump: the control's path, or "".
  registerStatics("UI", [](StaticBuilder& s) {
    // Only a getter is given, so focus cannot be set through this name. The UI system is looked up
    // at each read; having no system and having no focused control both give an empty string.
    s.property<std::string>("focused", [] {
      UiSystem* ui = UiSystem::current();
      Selectable* f = ui ? ui->focused() : nullptr;
      return f ? f->transform().path() : std::string();
    });
  });
}

}  // namespace vt
