/*
 * Registers the text functions and label components by name with the engine's type builder. Small
 * templates turn each text function into one without arguments that looks up the device language,
 * and for some the current level, when it is called. registerTextTypes() registers the static
 * operations first, then the component types, and three names appear in both groups: once for the
 * plain text lookup and once for the component on an object.
 */
#include "src/text/register_types.h"

#include <string>

#include "engine/core/type_builder.h"
#include "src/core/global.h"
#include "src/text/components/label_components.h"
#include "src/text/components/settings_label.h"
#include "src/text/components/water_warning.h"
#include "src/text/shared_texts.h"
#include "src/text/slingshot_texts.h"
#include "src/text/world_menu_texts.h"

namespace vt::text {

namespace {

using TextFn = std::string_view (*)(Language);

// Each text operation as a static operation of its class, in the device's language.
template <TextFn F>
std::string inDeviceLanguage() {
  // F is a template argument, so every text function gets its own plain function whose address can
  // be registered, which a capturing lambda would not offer. The language is passed explicitly
  // because a function pointer carries no default arguments. The view is copied into a string for
  // the caller.
  return std::string(F(currentLanguage()));
}

// For texts that also depend on the level. Global::currentLevel is read on each call, so the
// result follows the level at that moment, not the one at registration.
template <std::string_view (*F)(int, Language)>
std::string forCurrentLevel() {
  return std::string(F(Global::currentLevel, currentLanguage()));
}

// Written by hand because waterWarningText() returns an optional, which does not fit the templates
// above. A level without a warning gives an empty string, so callers of the operation cannot tell
// "no warning" from an empty text.
std::string waterWarning() {
  auto text = RenderText::waterWarningText(Global::currentLevel, currentLanguage());
  return text ? std::string(*text) : std::string();
}

// Serves two classes with similar operations: true registers seven from GameManager, false
// registers five from Pig, which leaves out the reward and skip texts. The branches cannot be
// merged by a runtime value, because the text function is a template argument fixed at compile
// time. An operation both classes should offer has to be added to each branch.
void describeLevelEnd(StaticBuilder& s, bool withRewardAndSkip) {
  if (withRewardAndSkip) {
    s.operation("getLevelClearedText", &forCurrentLevel<GameManager::getLevelClearedText>)
        .operation("getLevelFailedText", &inDeviceLanguage<GameManager::getLevelFailedText>)
        .operation("getRewardText", &inDeviceLanguage<GameManager::getRewardText>)
        .operation("forestWorldCompletedText",
                   &inDeviceLanguage<GameManager::forestWorldCompletedText>)
        .operation("desertWorldCompletedText",
                   &inDeviceLanguage<GameManager::desertWorldCompletedText>)
        .operation("snowWorldCompletedText", &inDeviceLanguage<GameManager::snowWorldCompletedText>)
        .operation("getSkipLevelText", &inDeviceLanguage<GameManager::getSkipLevelText>);
  } else {
    s.operation("getLevelClearedText", &forCurrentLevel<Pig::getLevelClearedText>)
        .operation("getLevelFailedText", &inDeviceLanguage<Pig::getLevelFailedText>)
        .operation("forestWorldCompletedText", &inDeviceLanguage<Pig::forestWorldCompletedText>)
        .operation("desertWorldCompletedText", &inDeviceLanguage<Pig::desertWorldCompletedText>)
        .operation("snowWorldCompletedText", &inDeviceLanguage<Pig::snowWorldCompletedText>);
  }
}

// The alias only shortens the template arguments. The function has the signature registerStatics()
// is given elsewhere as a lambda, so it is passed by name.
void describeMainMenuController(StaticBuilder& s) {
  namespace M = MainMenuController;
  s.operation("getNatureWorldTopText", &inDeviceLanguage<M::getNatureWorldTopText>)
      .operation("getDesertWorldTopText", &inDeviceLanguage<M::getDesertWorldTopText>)
      .operation("getSnowyWorldTopText", &inDeviceLanguage<M::getSnowyWorldTopText>)
      .operation("getWorldText", &inDeviceLanguage<M::getWorldText>)
      .operation("getExitText", &inDeviceLanguage<M::getExitText>)
      .operation("getAreYouSureText", &inDeviceLanguage<M::getAreYouSureText>)
      .operation("getRateUsText", &inDeviceLanguage<M::getRateUsText>)
      .operation("getRateUsDescriptionText", &inDeviceLanguage<M::getRateUsDescriptionText>)
      .operation("getOkayText", &inDeviceLanguage<M::getOkayText>)
      .operation("getLaterText", &inDeviceLanguage<M::getLaterText>)
      .operation("getWorldLockedText", &inDeviceLanguage<M::getWorldLockedText>)
      .operation("getWorldLockedDescriptionText",
                 &inDeviceLanguage<M::getWorldLockedDescriptionText>)
      .operation("getSnowLockedDescriptionText", &inDeviceLanguage<M::getSnowLockedDescriptionText>)
      .operation("getLevelsUnlockedText", &inDeviceLanguage<M::getLevelsUnlockedText>);
}

}  // namespace

void registerTextTypes() {
  registerStatics("HowToPlay", [](StaticBuilder& s) {
    s.operation("gettext", &inDeviceLanguage<HowToPlay::gettext>);
  });
  registerStatics("Tutorial", [](StaticBuilder& s) {
    s.operation("getText1", &inDeviceLanguage<Tutorial::getText1>)
        .operation("getText2", &inDeviceLanguage<Tutorial::getText2>);
  });
  registerStatics("TutorialPopLocalz", [](StaticBuilder& s) {
    s.operation("getTextTut", &inDeviceLanguage<TutorialPopLocalz::getTextTut>);
  });
  // Unqualified names here resolve to vt::text, so this is the text lookup that needs no object
  // and touches no font. The component of the same name is registered further down with the
  // labels:: prefix.
  registerStatics("LocalizatioWatchToContinue", [](StaticBuilder& s) {
    s.operation("getText", &inDeviceLanguage<LocalizatioWatchToContinue::getText>);
  });
  registerStatics("TextLocalization", [](StaticBuilder& s) {
    s.operation("getSkipLevelText", &inDeviceLanguage<TextLocalization::getSkipLevelText>);
  });
  // GameManager and Pig each get their own set under the same operation names; the flag picks
  // which functions stand behind them.
  registerStatics("GameManager", [](StaticBuilder& s) { describeLevelEnd(s, true); });
  registerStatics("Pig", [](StaticBuilder& s) { describeLevelEnd(s, false); });
  registerStatics("MainMenuController", describeMainMenuController);
  registerStatics("RenderText",
                  [](StaticBuilder& s) { s.operation("waterWarningText", &waterWarning); });

  // Unlike the static getText, this one runs on a component and also adjusts the font of the label
  // beside it.
  registerType<labels::LocalizatioWatchToContinue>(
      "LocalizatioWatchToContinue", [](TypeBuilder<labels::LocalizatioWatchToContinue>& t) {
        t.operation("getText", &labels::LocalizatioWatchToContinue::getText);
      });
  registerType<labels::TextLocalization>(
      "TextLocalization", [](TypeBuilder<labels::TextLocalization>& t) {
        t.operation("getSkipLevelText", &labels::TextLocalization::getSkipLevelText);
      });
  // Start() reads `label` once, so changing the field afterwards does not alter the text already
  // shown.
  registerType<labels::SettingsLabel>("SettingsLabel", [](TypeBuilder<labels::SettingsLabel>& t) {
    t.field("label", &labels::SettingsLabel::label);
  });
  // Exposes the fade's running state next to its settings. Update() recomputes timeLeft from
  // fadeTime and startTime, so a value written to timeLeft lasts only until the next update;
  // StartFading sets duration and start time together.
  registerType<labels::RenderText>("RenderText", [](TypeBuilder<labels::RenderText>& t) {
    t.field("fadeTime", &labels::RenderText::fadeTime)
        .field("isFading", &labels::RenderText::isFading)
        .field("startTime", &labels::RenderText::startTime)
        .field("timeLeft", &labels::RenderText::timeLeft)
        .field("textColor", &labels::RenderText::textColor)
        .operation("StartFading", &labels::RenderText::StartFading);
  });
}

}  // namespace vt::text
