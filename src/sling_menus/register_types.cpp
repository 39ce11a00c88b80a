/*
 * Ties the names used in scenes to the menu components' members, methods and statics. The names
 * are plain strings, so a member can be renamed in code as long as its string stays the same. Most
 * fields are registered through member pointers, but the level grid keeps its buttons in an array,
 * so its fields are made in loops with small accessor functions. One entry point at the end
 * registers the slingshot and ads types first and then both menu groups.
 */
#include "src/sling_menus/register_types.h"

#include "engine/core/type_builder.h"
#include "src/ads/register_types.h"
#include "src/sling/register_types.h"
#include "src/sling_menus/how_to_play.h"
#include "src/sling_menus/level_menu_controller.h"
#include "src/sling_menus/main_menu_controller.h"
#include "src/sling_menus/world_locks.h"

namespace vt::sling_menus {
namespace {

// Covers more than the world menu: the world locks, the how-to-play pages, the level hand-over and
// the unlock components are registered here too.
void registerWorldMenu() {
  registerType<MainMenuController>("MainMenuController", [](TypeBuilder<MainMenuController>& t) {
    using M = MainMenuController;
    // All of these have the same type, so a table of member pointers lets one loop register them.
    // A new reference needs a row here as well as its declaration.
    const std::pair<const char*, ObjectRef M::*> objects[] = {
        {"sound", &M::sound},
        {"mute", &M::mute},
        {"UIComponents", &M::UIComponents},
        {"ExitPanel", &M::ExitPanel},
        {"WorldPanel", &M::WorldPanel},
        {"rateUsPopup", &M::rateUsPopup},
        {"ProPopupPanel", &M::ProPopupPanel},
        {"nStarCount", &M::nStarCount},
        {"dStartCount", &M::dStartCount},
        {"sStarCount", &M::sStarCount},
        {"desertStars", &M::desertStars},
        {"snowStars", &M::snowStars},
        {"desertLock", &M::desertLock},
        {"snowLock", &M::snowLock},
        {"lockPopup", &M::lockPopup},
        {"snowLockPopup", &M::snowLockPopup},
        {"natureWorldTopText", &M::natureWorldTopText},
        {"natureWorldBottomText", &M::natureWorldBottomText},
        {"desertWorldTopText", &M::desertWorldTopText},
        {"desertWorldBottomText", &M::desertWorldBottomText},
        {"snowyWorldTopText", &M::snowyWorldTopText},
        {"snowyWorldBottomText", &M::snowyWorldBottomText},
        {"exitPanelText", &M::exitPanelText},
        {"areYouSurePanelText", &M::areYouSurePanelText},
        {"rateUsText", &M::rateUsText},
        {"rateUsDescriptionText", &M::rateUsDescriptionText},
        {"okayButtonText", &M::okayButtonText},
        {"laterButtonText", &M::laterButtonText},
        {"worldLockedText", &M::worldLockedText},
        {"worldLockedDescriptionText", &M::worldLockedDescriptionText},
        {"desLockTxt", &M::desLockTxt},
        {"snowLockTxt", &M::snowLockTxt},
        {"levUnlockTxt", &M::levUnlockTxt}};
    for (const auto& [name, member] : objects) t.field(name, member);
    // `showWorldSelection2` is also the name that showWorldSelection passes to invoke, so the two
    // strings must stay equal.
    t.operation("PlayGame", &M::PlayGame)
        .operation("Sound", &M::Sound)
        .operation("Mute", &M::Mute)
        .operation("showWorldSelection", &M::showWorldSelection)
        .operation("showWorldSelection2", &M::showWorldSelection2)
        .operation("hideWorldSelection", &M::hideWorldSelection)
        .operation("showExitPanel", &M::showExitPanel)
        .operation("hideExitPanel", &M::hideExitPanel)
        .operation("quit", &M::quit)
        .operation("showProPopupPanel", &M::showProPopupPanel)
        .operation("hideProPopupPanel", &M::hideProPopupPanel)
        .operation("rateNow", &M::rateNow)
        .operation("rateLater", &M::rateLater)
        .operation("unlockPoupOkClick", &M::unlockPoupOkClick)
        .operation("MainMenu", &M::MainMenu)
        .operation("showHowToPlay", &M::showHowToPlay);
  });
  // Statics belong to no instance and are registered apart from the type, under the same name.
  registerStatics("MainMenuController", [](StaticBuilder& s) {
    s.field("UIComponents2", &MainMenuController::UIComponents2)
        .field("ExitPanel2", &MainMenuController::ExitPanel2)
        .field("isExitClicked", &MainMenuController::isExitClicked)
        .operation("getNatureStars", &MainMenuController::getNatureStars)
        .operation("getDesertStars", &MainMenuController::getDesertStars)
        .operation("getSnowStars", &MainMenuController::getSnowStars)
        .operation("isDesserUnlock", &MainMenuController::isDesserUnlock)
        .operation("isSnowUnlock", &MainMenuController::isSnowUnlock);
  });
  registerType<worldlockmanager>("worldlockmanager", [](TypeBuilder<worldlockmanager>& t) {
    t.field("worldlock1", &worldlockmanager::worldlock1)
        .field("worldlock2", &worldlockmanager::worldlock2)
        .field("worldlock3", &worldlockmanager::worldlock3);
  });
  registerType<HowToPlayPages>("HowToPlayPages", [](TypeBuilder<HowToPlayPages>& t) {
    // A `page` value given by a scene does not last, since Start sets it back to 0.
    t.field("pages", &HowToPlayPages::pages)
        .field("title", &HowToPlayPages::title)
        .field("hint", &HowToPlayPages::hint)
        .field("page", &HowToPlayPages::page);
    t.operation("nextPage", &HowToPlayPages::nextPage)
        .operation("previousPage", &HowToPlayPages::previousPage)
        .operation("GoToMenu", &HowToPlayPages::GoToMenu);
  });
  registerType<LevelHandOver>("LevelHandOver", [](TypeBuilder<LevelHandOver>& t) {
    t.field("sceneName", &LevelHandOver::sceneName);
  });
  // Registered by name alone, with no fields or operations.
  registerType<unlock30>("unlock30");
  registerType<unlock60>("unlock60");
  registerType<unlock90>("unlock90");
}

// A scene field over one object reference of a level button.
template <class Get>
void buttonField(TypeBuilder<LevelMenuController>& t, std::string name, Get get) {
  // The field is put together by hand because a member pointer cannot name one element inside the
  // `buttons` array. `get` is copied into both functions, since they are kept in the type's field
  // list after this call returns.
  FieldInfo f;
  f.name = std::move(name);
  f.typeName = FieldTraits<ObjectRef>::typeName;
  // The cast is unchecked; it holds because the field is added only to LevelMenuController's own
  // type.
  f.read = [get](Component& c, const nlohmann::json& j, ReadContext& ctx) {
    FieldTraits<ObjectRef>::read(j, get(static_cast<LevelMenuController&>(c)), ctx);
  };
  // One accessor serves reading and writing and takes a mutable controller, so const has to be
  // cast away here.
  f.write = [get](const Component& c, WriteContext& ctx) {
    auto& self = const_cast<LevelMenuController&>(static_cast<const LevelMenuController&>(c));
    return FieldTraits<ObjectRef>::write(get(self), ctx);
  };
  t.info().fields.push_back(std::move(f));
}

void registerLevelGrid() {
  registerType<LevelMenuController>("LevelMenuController", [](TypeBuilder<LevelMenuController>& t) {
    using L = LevelMenuController;
    // Makes `lock1` to `lock36`, then `lock113` and so on. The accessor uses button() without a
    // null test, which holds because the numbers come from allLevels().
    for (int level : allLevels())
      buttonField(t, "lock" + std::to_string(level),
                  [level](L& c) -> ObjectRef& { return c.button(level)->lock; });
    // The star rows in level order, level 30's after level 36's as the scenes list them.
    std::vector<int> rowOrder;
    for (int level : allLevels())
      if (level != 30) rowOrder.push_back(level);
    // Without 30, levels 1 to 29 take positions 0 to 28 and 31 to 36 take 29 to 34. Position 35 is
    // therefore right after 36 and before 113.
    rowOrder.insert(rowOrder.begin() + 35, 30);
    // Four fields for each level, such as `level113_0star` to `level113_3star`; the digit is also
    // the index into `rows`.
    for (int level : rowOrder)
      for (int stars = 0; stars < 4; ++stars)
        buttonField(
            t, "level" + std::to_string(level) + "_" + std::to_string(stars) + "star",
            [level, stars](L& c) -> ObjectRef& { return c.button(level)->rows[size_t(stars)]; });
    t.field("nStarCount", &L::nStarCount)
        .field("dStartCount", &L::dStartCount)
        .field("sStarCount", &L::sStarCount)
        .field("nWorld", &L::nWorld)
        .field("sWorld", &L::sWorld)
        .field("dWorld", &L::dWorld);
    // Each of these buttons has its own operation name but shares playListed, with the level
    // captured by value. Level 1 is left out because openLevel1 serves it.
    for (int level = 2; level <= 36; ++level) {
      std::string name = level == 6 ? "loadLevel6" : "PlayGame" + std::to_string(level);
      t.info().operations.push_back(
          {name, 0, [level](Component& c, const Value&, std::string&) -> Value {
             static_cast<L&>(c).playListed(level);
             // playListed returns nothing, so an empty value stands for its result.
             return std::monostate{};
           }});
    }
    // `PlayGame` without a number is a separate operation that takes its level as an argument; the
    // numbered ones above ignore theirs.
    t.operation("LoadLevel", &L::LoadLevel)
        .operation("openLevel1", &L::openLevel1)
        .operation("PlayGame", &L::PlayGame)
        .operation("GoBack", &L::GoBack)
        .operation("GoToMenu", &L::GoToMenu);
  });
}

}  // namespace

// Callers get the slingshot and ads types from this one call as well.
void registerSlingMenuTypes() {
  sling::registerSlingTypes();
  ads::registerAdsTypes();  // the menu's PRO panel links to the store page
  registerWorldMenu();
  registerLevelGrid();
}

}  // namespace vt::sling_menus
