// The world menu and the level grid, opened from their scene files.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/audio/components/audio_system.h"
#include "engine/audio/register_types.h"
#include "engine/audio/silent_device.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/input/register_types.h"
#include "engine/render/register_types.h"
#include "engine/services/device_language.h"
#include "engine/services/url_opener.h"
#include "engine/store/store_access.h"
#include "engine/tween/register_types.h"
#include "engine/ui/button.h"
#include "engine/ui/register_types.h"
#include "engine/ui/text.h"
#include "src/ads/outreach_settings.h"
#include "src/core/global.h"
#include "src/core/register_types.h"
#include "src/core/store_keys.h"
#include "src/shell/register_types.h"
#include "src/sling_menus/level_menu_controller.h"
#include "src/sling_menus/main_menu_controller.h"
#include "src/sling_menus/register_types.h"

namespace vt::sling_menus {
namespace {

// Each test gets its own engine, an in-memory store and an opener that records URLs. The tests
// move through the menus by scene paths: open() loads a scene, tap() and backKey() act on it, and
// shown() and scene() read the result. The store, the opener and the language override are
// process-wide, so the destructor puts them back.
class SlingMenus : public ::testing::Test {
 protected:
  SlingMenus() {
    // Swapped before the types and systems are set up, so the star, sound and rating keys of a
    // test stay in memory. The old store is kept for the destructor.
    previousStore_ = setStore(KeyValueStore::inMemory());
    registerCoreGameTypes();
    registerRenderTypes();
    registerUiTypes();
    registerAudioTypes();
    registerInputTypes();
    registerTweenTypes();
    registerShellTypes();
    registerSlingMenuTypes();
    // The engine owns the system. The raw pointer is kept only so that backKey() can inject keys.
    input_ = &engine_.addSystem(std::make_unique<InputSystem>(engine_));
    engine_.addSystem(std::make_unique<AudioSystem>(std::make_unique<audio::SilentDevice>()));
    // The scenes the menus lead to only have to exist here.
    for (const char* scene : {"LEVEL1", "LEVEL2", "LEVEL113", "LEVEL213", "LEVEL25",
                              "AllGamesMainScene", "All_LevelsCatapult"})
      engine_.scenes().registerScene(scene, [] {
        // An empty object list is enough, because the tests only look at the name of the active
        // scene after a jump.
        return nlohmann::json{{"objects", nlohmann::json::array()}};
      });
    // Records the URL and reports success, so no browser opens. The lambda holds this, so the
    // opener must be replaced before the fixture is gone.
    previousOpener_ = setUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
    // These are static fields that outlive a test, so each test starts them from the same values.
    Global::world = "N";
    Global::fromLevelSelection = false;
    Global::loadedFromServer = true;
    MainMenuController::isExitClicked = false;
    setLanguageOverride("en");
    ads::installOutreach(ads::OutreachSettings{});
  }
  // The body runs before the members are destroyed, so the engine is torn down with the previous
  // opener and store already back in place.
  ~SlingMenus() override {
    setUrlOpener(previousOpener_);
    setLanguageOverride(std::nullopt);
    setStore(std::move(previousStore_));
  }

  // A frame lasts 1/60 s, so tick(40) lets about two thirds of a second pass.
  void tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.tick(1.0f / 60);
  }
  // A failed ASSERT leaves only this helper, so the calling test would still run on after a load
  // error.
  void open(const std::string& scene) {
    ASSERT_TRUE(engine_.scenes().loadScene(scene)) << engine_.scenes().lastError();
    tick(3);
  }
  // The true argument makes the lookup find inactive objects too. shown() depends on that, since
  // it expects a hidden panel to exist.
  GameObject* at(const std::string& path) { return engine_.world().findPath(path, true); }
  // Reads the object's own flag and not that of its parents, so a child of a hidden panel can
  // still count as shown. A missing object fails the test and counts as hidden.
  bool shown(const std::string& path) {
    GameObject* o = at(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeSelf();
  }
  // Clicks the button component directly, without a pointer position. The check on the whole
  // hierarchy keeps a test from pressing a button that sits under a hidden panel.
  void tap(const std::string& path) {
    GameObject* o = at(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
    o->getComponent<Button>()->click();
    tick();
  }
  // Escape stands for the device's back key. Two frames run before the caller checks the outcome.
  void backKey() {
    input_->injectKey(KeyCode::Escape);
    tick(2);
  }
  const std::string& scene() { return engine_.scenes().activeSceneName(); }
  void stars(std::initializer_list<std::pair<int, int>> levels) {
    for (auto [level, value] : levels) store_keys::slingLevelStars(level).write(value);
  }
  // Both ends are included, so starsInRange(1, 12, 3) writes twelve keys worth 36 stars.
  void starsInRange(int from, int to, int value) {
    for (int level = from; level <= to; ++level) store_keys::slingLevelStars(level).write(value);
  }

  Engine engine_{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
  InputSystem* input_ = nullptr;
  std::vector<std::string> opened_;

 private:
  std::unique_ptr<KeyValueStore> previousStore_;
  UrlOpener previousOpener_;
};

// A world opens at 40 Desert or 80 Forest stars, and each limit is tested from both sides. The
// lock pictures, the static unlock functions and the taps must all agree for the same store.
TEST_F(SlingMenus, WorldsOpenByTheStarsOfTheWorldBefore) {
  // Star keys written as ranges: {first level, last level, stars each}.
  struct Range {
    int from, to, value;
  };
  struct Case {
    const char* what;
    std::vector<Range> fill;
    bool desertOpen, snowOpen;
  };
  // Forest counts levels 1-12 and 113-126 and beyond: 12*3 + 14*3 = 78, so level 127 tips it from
  // 79 with one star to 80 with two. Desert counts 13-24 and 213: 12*3 = 36, plus 3 is 39 and plus
  // 4 is 40. The 4 goes into the sum as stored, although the grid has no row for it.
  const Case cases[] = {
      {"79 Forest stars", {{1, 12, 3}, {113, 126, 3}, {127, 127, 1}}, false, false},
      {"80 Forest stars", {{1, 12, 3}, {113, 126, 3}, {127, 127, 2}}, true, false},
      {"levels 37-112 never count", {{37, 112, 3}}, false, false},
      {"39 Desert stars", {{13, 24, 3}, {213, 213, 3}}, false, false},
      {"40 Desert stars", {{13, 24, 3}, {213, 213, 4}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so the keys of the case before must go first.
    store().deleteAll();
    for (const Range& r : c.fill) starsInRange(r.from, r.to, r.value);
    EXPECT_EQ(MainMenuController::isDesserUnlock(), c.desertOpen);
    EXPECT_EQ(MainMenuController::isSnowUnlock(), c.snowOpen);
    open("MainMenu");
    EXPECT_EQ(shown("Canvas/WorldPanel/DWorld/Lock"), !c.desertOpen);
    EXPECT_EQ(shown("Canvas/WorldPanel/DWorld/Badge"), c.desertOpen);
    EXPECT_EQ(shown("Canvas/WorldPanel/SWorld/Lock"), !c.snowOpen);
    tap("Canvas/UIComponents/Play");
    tick(40);
    ASSERT_TRUE(shown("Canvas/WorldPanel"));
    tap("Canvas/WorldPanel/DWorld");
    tick();
    if (c.desertOpen) {
      EXPECT_EQ(scene(), "LEVEL_SELECT_new");
      EXPECT_EQ(Global::world, "D");
      // The tap has replaced the menu with the level grid, so the popup and snow checks below have
      // no menu left to act on.
      continue;
    }
    EXPECT_TRUE(shown("Canvas/LockPopup"));
    // A locked world still reacts to a tap, with a popup. It is closed before the next world is
    // tried.
    tap("Canvas/LockPopup/Panel/Ok");
    EXPECT_FALSE(shown("Canvas/LockPopup"));
    tap("Canvas/WorldPanel/SWorld");
    tick();
    if (c.snowOpen)
      EXPECT_EQ(scene(), "LEVEL_SELECT_new");
    else
      EXPECT_TRUE(shown("Canvas/SnowLockPopup"));
  }
}

// Of the four stored levels only 113 belongs to the Forest. 37, 151 and 212 count for neither
// world, so the sum is 3 and not 12, and the label shows that same sum.
TEST_F(SlingMenus, ALevel113KeyCountsForTheForest) {
  stars({{113, 3}, {37, 3}, {151, 3}, {212, 3}});
  EXPECT_EQ(MainMenuController::getNatureStars(), 3);
  EXPECT_EQ(MainMenuController::getDesertStars(), 0);
  open("MainMenu");
  EXPECT_EQ(at("Canvas/WorldPanel/NWorld/Stars")->getComponent<Text>()->text, "3");
}

TEST_F(SlingMenus, LabelsComeInTheDeviceLanguageAndSoundStartsOn) {
  open("MainMenu");
  EXPECT_EQ(at("Canvas/WorldPanel/NWorld/Top")->getComponent<Text>()->text, "Forest");
  EXPECT_EQ(at("Canvas/ExitPanel/Panel/Question")->getComponent<Text>()->text, "Are You Sure .. ?");
  // The store starts empty, so this 1 was written by opening the menu.
  EXPECT_EQ(store_keys::slingSound.read(), 1) << "first launch";
  EXPECT_TRUE(shown("Canvas/UIComponents/Sound"));
  EXPECT_FALSE(shown("Canvas/UIComponents/Mute"));
  tap("Canvas/UIComponents/Sound");
  EXPECT_EQ(store_keys::slingSound.read(), 0);
  EXPECT_TRUE(shown("Canvas/UIComponents/Mute"));
}

// With stars stored for level 24, Back on the world panel brings up the rating popup instead of
// closing the panel. Later closes both and lets the popup return, while Okay ends it for good.
TEST_F(SlingMenus, RatePromptAfterLevel24UntilRated) {
  stars({{24, 2}});
  open("MainMenu");
  // The second round shows that Later stores no answer that would hold the popup back.
  for (int round = 0; round < 2; ++round) {
    tap("Canvas/UIComponents/Play");
    tick(40);
    tap("Canvas/WorldPanel/Back");
    ASSERT_TRUE(shown("Canvas/RateUsPopup")) << round;
    EXPECT_TRUE(shown("Canvas/WorldPanel")) << "the world panel stays behind it";
    tap("Canvas/RateUsPopup/Panel/Later");
    EXPECT_FALSE(shown("Canvas/RateUsPopup"));
    EXPECT_FALSE(shown("Canvas/WorldPanel"));
  }
  tap("Canvas/UIComponents/Play");
  tick(40);
  tap("Canvas/WorldPanel/Back");
  tap("Canvas/RateUsPopup/Panel/Okay");
  EXPECT_EQ(store_keys::rated.readString(), "Y");
  // Exactly one URL also proves that the two Later rounds opened nothing.
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find("toppleby"), std::string::npos) << opened_[0];
  // The world panel is still open after Okay, so Back can be tapped again. With the rating stored
  // it now closes the panel directly.
  tap("Canvas/WorldPanel/Back");
  EXPECT_FALSE(shown("Canvas/RateUsPopup"));
  EXPECT_FALSE(shown("Canvas/WorldPanel"));
}

TEST_F(SlingMenus, ExitPanelFromTheButtonAndTheBackKey) {
  open("MainMenu");
  tap("Canvas/UIComponents/Exit");
  EXPECT_TRUE(MainMenuController::isExitClicked);
  EXPECT_TRUE(shown("Canvas/ExitPanel"));
  EXPECT_FALSE(shown("Canvas/UIComponents"));
  tap("Canvas/ExitPanel/Panel/No");
  EXPECT_FALSE(shown("Canvas/ExitPanel"));
  EXPECT_TRUE(shown("Canvas/UIComponents"));
  // On the main buttons the back key leads to the same panel as the Exit button.
  backKey();
  EXPECT_TRUE(shown("Canvas/ExitPanel"));
  tap("Canvas/ExitPanel/Panel/No");
  // With the world panel open the back key only closes it.
  tap("Canvas/UIComponents/Play");
  tick(40);
  backKey();
  EXPECT_FALSE(shown("Canvas/WorldPanel"));
  EXPECT_FALSE(shown("Canvas/ExitPanel"));
  EXPECT_TRUE(shown("Canvas/UIComponents"));
}

TEST_F(SlingMenus, ReturningFromTheGridOpensOnTheWorldPanelOnce) {
  open("LEVEL_SELECT_new");
  // Set after the grid has opened, so it is the value Home finds when it copies currentLevel to
  // exitLevel.
  Global::currentLevel = 7;
  tap("Canvas/Home");
  tick(3);
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_EQ(Global::exitLevel, 7);
  EXPECT_TRUE(shown("Canvas/WorldPanel"));
  EXPECT_FALSE(shown("Canvas/UIComponents"));
  // A second opening that does not come from the grid must start on the main buttons, so the
  // return is used up by the first one.
  open("MainMenu");
  EXPECT_FALSE(shown("Canvas/WorldPanel"));
}

// The state of one level button: its lock and which star row shows (-1: none).
struct ButtonState {
  bool locked;
  int row;
};

class LevelGrid : public SlingMenus {
 protected:
  // Needs the grid scene to be open and a level that has a button, since neither pointer is
  // checked. The index of the visible row is the number of stars it stands for.
  ButtonState state(int level) {
    LevelMenuController* grid = engine_.world().findObjectOfType<LevelMenuController>();
    LevelMenuController::LevelButton* b = grid->button(level);
    int row = -1;
    // 99 marks more than one visible row and matches no expectation. With rows 0 and 2 active, row
    // becomes 0 and then 99.
    for (int s = 0; s < 4; ++s)
      if (b->rows[size_t(s)]->activeSelf()) row = row == -1 ? s : 99;
    return {b->lock->activeSelf(), row};
  }
};

// The lock depends on whether the level before has a stored value, and the row on the level's own
// value. So level 12 with 3 stars but no key for 11 shows three stars and stays locked. Level 1 is
// open even with an empty store, and a level that is locked and has no key shows no row at all.
TEST_F(LevelGrid, OpensInChainsAndShowsStoredStars) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> stored;
    std::map<int, ButtonState> expect;
  };
  // Two levels branch: 12 opens 13 and 113, and 24 opens 25 and 213. A stored 0 opens the next
  // level too, because the key exists, and a 4 falls back to row 0.
  const Case cases[] = {
      {"empty store", {}, {{1, {false, 0}}, {2, {true, -1}}, {113, {true, -1}}}},
      {"level1 = 2", {{1, 2}}, {{1, {false, 2}}, {2, {false, 0}}, {3, {true, -1}}}},
      {"level12 opens 13 and 113",
       {{12, 3}},
       {{12, {true, 3}}, {13, {false, 0}}, {113, {false, 0}}, {114, {true, -1}}}},
      {"level24 opens 25 and 213", {{24, 1}}, {{25, {false, 0}}, {213, {false, 0}}}},
      {"0 and 4 show the empty row and still open the next",
       {{5, 0}, {8, 4}},
       {{5, {true, 0}}, {6, {false, 0}}, {8, {true, 0}}, {9, {false, 0}}}},
      {"the last levels open nothing",
       {{36, 3}, {150, 2}, {224, 1}},
       {{36, {true, 3}}, {150, {true, 2}}, {224, {true, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().deleteAll();
    for (auto [level, value] : c.stored) store_keys::slingLevelStars(level).write(value);
    open("LEVEL_SELECT_new");
    EXPECT_FALSE(Global::tutorialDisplaye);
    for (auto [level, want] : c.expect) {
      ButtonState got = state(level);
      EXPECT_EQ(got.locked, want.locked) << "level " << level;
      EXPECT_EQ(got.row, want.row) << "level " << level;
    }
  }
}

// LoadLevel is called without going through a button, so it has to make its own check of the
// store. The scenes of all levels listed here are registered, so a false case means a refusal and
// not a failed load.
TEST_F(LevelGrid, LoadLevelChecksTheStoredPredecessor) {
  struct Case {
    int level;
    std::optional<int> stored;
    bool starts;
  };
  // Level 1 has no predecessor and does not start this way with an empty store. The level before
  // 113 is 12 and not 112, and both 25 and 213 follow 24.
  const Case cases[] = {{1, std::nullopt, false},
                        {2, 1, true},
                        {2, std::nullopt, false},
                        {113, 12, true},
                        {113, 112, false},
                        {213, 24, true},
                        {25, 24, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    store().deleteAll();
    if (c.stored) store_keys::slingLevelStars(*c.stored).write(3);
    open("LEVEL_SELECT_new");
    engine_.world().findObjectOfType<LevelMenuController>()->LoadLevel(c.level);
    tick();
    EXPECT_EQ(scene() == "LEVEL" + std::to_string(c.level), c.starts) << scene();
  }
}

TEST_F(LevelGrid, LockedButtonsDoNothingAndOpenOnesStart) {
  open("LEVEL_SELECT_new");
  // Clicked directly instead of through tap(), whose visibility check is not the point here.
  at("Canvas/Forest/Level2")->getComponent<Button>()->click();
  tick();
  EXPECT_EQ(scene(), "LEVEL_SELECT_new");
  tap("Canvas/Forest/Level1");
  EXPECT_EQ(scene(), "LEVEL1");
  // A single star on level 1 is enough to open level 2. The grid is loaded again after the write,
  // so it builds its locks from the new key.
  store_keys::slingLevelStars(1).write(1);
  open("LEVEL_SELECT_new");
  tap("Canvas/Forest/Level2");
  EXPECT_EQ(scene(), "LEVEL2");
}

TEST_F(LevelGrid, ShowsTheChosenWorldAndTheBackKeyLeadsToTheWorldPanel) {
  Global::world = "D";
  open("LEVEL_SELECT_new");
  EXPECT_TRUE(shown("Canvas/Desert"));
  EXPECT_FALSE(shown("Canvas/Forest"));
  EXPECT_FALSE(shown("Canvas/Snow"));
  // The back key takes the same way as Home: to the main menu, with the world panel already open.
  backKey();
  EXPECT_EQ(scene(), "MainMenu");
  tick(2);
  EXPECT_TRUE(shown("Canvas/WorldPanel"));
}

}  // namespace
}  // namespace vt::sling_menus
