// The level scenes built from the level files: each world's music, look, code and block
// materials, the water warning in the player's language, and the per-level rules of the last
// levels of Desert and Snow played on their real scenes. (Each level's own checks are in
// tests/game/levels.)

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/services/device_language.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/levels/level_files.h"
#include "src/levels/solution_file.h"
#include "src/sling/blocks.h"
#include "src/sling/controls/game_play_controller.h"
#include "src/sling/game_manager.h"
#include "src/sling/levels/level_layout.h"
#include "src/sling/presentation.h"
#include "src/sling/scene_util.h"
#include "src/text/slingshot_texts.h"
#include "tests/game/sling/sling_fixture.h"
#include "tools/sling_solver/level_player.h"

namespace vt::sling::testing {
namespace {

// The language override is global, so the destructor clears it. That way it is also undone when a
// failed ASSERT leaves a test early.
class LevelScene : public SlingTest {
 protected:
  ~LevelScene() override { setLanguageOverride(std::nullopt); }

  // A failed load ends this helper but not the calling test. After two ticks the scene's
  // components have run for more than one frame, which the music test needs to tell a single start
  // from one in each frame.
  void load(int level) {
    ASSERT_TRUE(engine.scenes().loadScene("LEVEL" + std::to_string(level)))
        << engine.scenes().lastError();
    tick(2);
  }

  // Returns a readable text when the object or its renderer is absent, so a comparison fails with
  // that text in its message instead of dereferencing null.
  std::string spriteOf(const char* path) {
    GameObject* o = engine.world().findPath(path, true);
    if (!o) return "no " + std::string(path);
    auto* r = o->getComponent<SpriteRenderer>();
    return r ? r->sprite.name : "no sprite";
  }

  // Reads the level's shots from the solution file and keeps their order, since each pull meets
  // the state the one before it left behind. A level without an entry makes at() throw, which
  // fails the test.
  std::vector<bot::Pull> storedPulls(int level) {
    auto table = vt::levels::readSolutions(
        std::filesystem::path(VT_TEST_ASSET_DIR) / vt::levels::solutionFileLabel(levels::kGame),
        "solutions");
    std::vector<bot::Pull> pulls;
    for (const vt::levels::Shot& s : table.at(level).shots) pulls.push_back({s.angle, s.length});
    return pulls;
  }
};

TEST_F(LevelScene, EachWorldPlaysItsOwnMusicWhileSoundIsOn) {
  struct Case {
    int level;
    const char* music;
  };
  for (Case c : {Case{3, "Nmusic"}, Case{13, "Dmusic"}, Case{224, "Dmusic"}, Case{25, "Smusic"},
                 Case{36, "Smusic"}}) {
    SCOPED_TRACE(c.level);
    store_keys::slingSound.write(1);
    // Both records are emptied before the load, so the count of 1 below belongs to this level and
    // not to an earlier pass with the same music.
    bank.playing.clear();
    bank.played.clear();
    load(c.level);
    EXPECT_TRUE(bank.isPlaying(c.music));
    EXPECT_EQ(bank.count(c.music), 1) << "started once, not every frame";
    // Turning the sound off in the store is enough; the next tick has to notice it and stop the
    // music.
    store_keys::slingSound.write(0);
    tick();
    EXPECT_FALSE(bank.isPlaying(c.music));
  }
}

// The last Desert level's next-level button opens Snow's first without the grid in between.
TEST_F(LevelScene, CrossingIntoAnotherWorldStopsTheOldWorldsMusic) {
  load(224);
  ASSERT_TRUE(bank.isPlaying("Dmusic"));
  load(25);
  EXPECT_TRUE(bank.isPlaying("Smusic"));
  EXPECT_FALSE(bank.isPlaying("Dmusic"));
}

TEST_F(LevelScene, EachWorldHasItsLookAndItsCode) {
  struct Case {
    int level;
    const char *far, *near, *ground, *code;
  };
  // Desert appears twice because its levels lie in separate number ranges, 13 and 213 here, and
  // both must get the same look and code.
  for (Case c : {Case{12, "sling/forest_far", "sling/forest_near", "sling/ground_forest", "N"},
                 Case{13, "sling/desert_far", "sling/desert_near", "sling/ground_desert", "D"},
                 Case{213, "sling/desert_far", "sling/desert_near", "sling/ground_desert", "D"},
                 Case{28, "sling/snow_far", "sling/snow_near", "sling/ground_snow", "S"}}) {
    SCOPED_TRACE(c.level);
    Global::world = "N";  // as the world menu leaves it: the level must set its own
    load(c.level);
    EXPECT_EQ(spriteOf("Background/Far/Far 2"), c.far);
    EXPECT_EQ(spriteOf("Background/Near/Near 2"), c.near);
    EXPECT_EQ(spriteOf("Ground/Tile"), c.ground);
    EXPECT_EQ(Global::world, c.code);
  }
}

// Desert brings heavy stone, Snow brittle ice that slides; both against the Forest's wood.
TEST_F(LevelScene, BlockMaterialsDifferInWeightGripAndStrength) {
  load(35);  // holds wood, stone and ice
  struct Material {
    float mass = 0, friction = 0, health = 0;
  };
  std::map<std::string, Material> found;
  GameManager* gm = GameManager::current();
  ASSERT_NE(gm, nullptr);
  for (const ObjectRef& ref : gm->bricks) {
    GameObject* b = ref.get();
    ASSERT_NE(b, nullptr);
    std::string sprite = b->getComponent<SpriteRenderer>()->sprite.name;
    // Bricks with the same sprite overwrite each other, so the map ends with one entry for each
    // material, holding the values of the last such brick.
    found[sprite] = {b->getComponent<Rigidbody2D>()->mass(),
                     b->getComponent<Collider2D>()->friction(), b->getComponent<Brick>()->health};
  }
  // Checked before the lookups below, because operator[] would quietly add an entry of zeros for a
  // material that the level lacks.
  ASSERT_EQ(found.size(), 3u);
  const Material wood = found["sling/brick_wood"], stone = found["sling/brick_stone"],
                 ice = found["sling/brick_ice"];
  EXPECT_GT(stone.mass, 2 * wood.mass);
  EXPECT_GT(stone.health, 3 * wood.health) << "a thrown ball cannot break stone";
  EXPECT_LT(ice.friction, wood.friction / 5) << "ice slides";
  EXPECT_LT(ice.health, wood.health / 2) << "ice breaks easily";
}

TEST_F(LevelScene, WaterLevelsWarnInThePlayersLanguage) {
  using text::Language;
  struct Case {
    int level;
    const char* lang;
    Language language;
  };
  const std::string sceneText =
      "Bottles should not fall in water\n                    ↓↓↓\n                     ↓↓";
  for (Case c : {Case{25, "en", Language::English}, Case{25, "fr", Language::French},
                 Case{27, "en", Language::English}, Case{27, "de", Language::German},
                 Case{28, "ja", Language::Japanese}, Case{28, "ar", Language::Arabic},
                 Case{25, "vi", Language::Vietnamese}, Case{28, "ko", Language::Unlisted}}) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.lang);
    // The override has to be in place before the load, as the warning's text is chosen while the
    // scene starts up.
    setLanguageOverride(c.lang);
    load(c.level);
    GameObject* warning = engine.world().find("WaterWarning");
    ASSERT_NE(warning, nullptr);
    auto* mesh = warning->getComponent<TextMesh>();
    ASSERT_NE(mesh, nullptr);
    auto expected = text::RenderText::waterWarningText(c.level, c.language);
    // A translated warning must match exactly. Without one, levels 25 and 28 keep the text above
    // with its spaces and arrows, while for 27 only the sorting layer and the water are checked.
    if (expected) {
      EXPECT_EQ(mesh->text, *expected);
    } else if (c.level != 27) {
      EXPECT_EQ(mesh->text, sceneText) << "a language the warning lacks keeps the scene's text";
    }
    EXPECT_EQ(mesh->sortingLayerName, "Foreground");
    EXPECT_FALSE(engine.world().findGameObjectsWithTag("water").empty());
  }
}

// Cleared by its stored solution, each world's last level shows that world's completed text
// with the small title; 213 saves three stars whatever balls were left. Each level plays in a
// fresh game: a stored line repeats exactly only there.
struct CompletedTextCase {
  int level;
  // A function and not a finished text, so the expected title is fetched while the test runs and
  // not when the cases are registered.
  std::string_view (*title)();
  // 0 means that the font size and line spacing are not checked, as for level 213.
  int fontSize;
};

// WithParamInterface adds the parameter to the existing fixture, so these cases keep the helpers
// and the language clean-up of LevelScene.
class LastLevelOfAWorld : public LevelScene,
                          public ::testing::WithParamInterface<CompletedTextCase> {};

TEST_P(LastLevelOfAWorld, ShowsItsCompletedText) {
  const CompletedTextCase& c = GetParam();
  setLanguageOverride("en");
  bot::LevelPlayer player(engine, input());
  // Marks the tutorial as already shown, so that it cannot hold up the round.
  Global::tutorialDisplaye = true;
  bot::PlayResult r = player.play(c.level, storedPulls(c.level));
  ASSERT_TRUE(r.cleared);
  // The result is not complete the moment the level counts as cleared; a few more frames let the
  // title be filled in.
  tick(5);
  GameManager* gm = GameManager::current();
  ASSERT_NE(gm, nullptr);
  auto* title = gm->txt ? gm->txt->getComponent<Text>() : nullptr;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, c.title());
  if (c.fontSize) {
    EXPECT_EQ(title->fontSize, c.fontSize);
    EXPECT_EQ(title->lineSpacing, 1.0f);
  }
  if (c.level == 213) {
    EXPECT_EQ(r.stars, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LastLevelOfAWorld,
    ::testing::Values(
        CompletedTextCase{
            224,
            [] { return text::GameManager::desertWorldCompletedText(text::Language::English); },
            25},
        CompletedTextCase{
            36, [] { return text::GameManager::snowWorldCompletedText(text::Language::English); },
            25},
        CompletedTextCase{
            213,
            [] { return text::GameManager::getLevelClearedText(213, text::Language::English); },
            0}),
    [](const ::testing::TestParamInfo<CompletedTextCase>& param) {
      // GoogleTest accepts only letters, digits and underscores here and needs each name to be
      // unique, hence names such as Level224.
      return "Level" + std::to_string(param.param.level);
    });

// A last ball that misses: 223 waits 5.5 s before its result, any other level fails at once.
TEST_F(LevelScene, LongResultWaitOnlyWhereTheLevelTakesItsTime) {
  struct Case {
    int level;
    float minWait, maxWait;
  };
  // The bounds for 223 lie half a second to either side of 5.5. For 222 the upper bound of 0.5 s
  // leaves room for a few frames.
  for (Case c : {Case{223, 5.0f, 6.0f}, Case{222, 0, 0.5f}}) {
    SCOPED_TRACE(c.level);
    bot::LevelPlayer player(engine, input());
    Global::tutorialDisplaye = true;
    ASSERT_TRUE(player.load(c.level));
    // Pulled to the right, so every ball flies away from the bottles.
    int balls = int(GameManager::current()->birds.size());
    for (int i = 0; i < balls; ++i) {
      ASSERT_TRUE(player.waitForBall());
      player.pull({350, 1.0f});
      // The last throw is not waited for, because the loop below watches for the Lost state that
      // follows it.
      if (i + 1 < balls) player.waitForThrowEnd();
    }
    // The limit on the ticks makes a round that is never lost fail at the ASSERT instead of
    // running forever.
    for (int i = 0; i < 1000 && GameManager::gameState != GameState::Lost; ++i) tick();
    ASSERT_EQ(GameManager::gameState, GameState::Lost);
    GameManager* gm = GameManager::current();
    // The clock starts when Lost is first seen, so the flight of the last ball is not part of the
    // measured wait.
    float lostAt = Time::time();
    for (int i = 0; i < 500 && !isShown(gm->gameFailed); ++i) tick();
    float waited = Time::time() - lostAt;
    EXPECT_TRUE(isShown(gm->gameFailed));
    EXPECT_GE(waited, c.minWait);
    EXPECT_LE(waited, c.maxWait);
    // No bottle fell, so the round was lost through misses as intended.
    EXPECT_EQ(Global::count, 0);
  }
}

// Like the level's other popups, the pause panel dims the whole level behind it and takes
// every press there, while its own buttons still answer.
TEST_F(LevelScene, ThePausePanelDimsTheWholeLevel) {
  load(2);
  auto* controls = engine.world().find("Controls")->getComponent<GamePlayController>();
  ASSERT_TRUE(controls);
  controls->pause();
  tick();
  World& world = engine.world();
  // Takes a place as a fraction of the screen, from 0 to 1, and returns the path of the UI object
  // that would receive a press there, so the checks do not depend on the resolution.
  auto hitAt = [&](Vec2 fraction) {
    UiSystem::layout(world, Screen::width(), Screen::height());  // this fixture runs no UI pass
    Graphic* hit = UiSystem::raycast(
        world, {fraction.x * float(Screen::width()), fraction.y * float(Screen::height())});
    return hit ? hit->transform().path() : std::string("nothing");
  };
  // The points lie near the edges of the screen, outside the inner panel with the buttons, so the
  // dimmed background itself has to catch the press.
  for (Vec2 at : {Vec2{0.02f, 0.02f}, Vec2{0.98f, 0.98f}, Vec2{0.02f, 0.6f}, Vec2{0.9f, 0.1f}})
    EXPECT_EQ(hitAt(at), "Canvas/PausePanel") << at.x << "," << at.y;
  auto* dim = world.find("Canvas/PausePanel")->getComponent<Image>();
  ASSERT_TRUE(dim);
  EXPECT_EQ(dim->sprite.name, "ui/dim");
  std::optional<Vec2> resume =
      UiSystem::screenPointOf(*world.find("Canvas/PausePanel/Panel/Resume"));
  ASSERT_TRUE(resume);
  // screenPointOf() gives pixels and hitAt() expects fractions, so the point is divided by the
  // screen size. The button must win over the dim that lies behind it.
  EXPECT_EQ(hitAt({resume->x / float(Screen::width()), resume->y / float(Screen::height())}),
            "Canvas/PausePanel/Panel/Resume");
  controls->resume();
  tick();
  EXPECT_EQ(hitAt({0.02f, 0.02f}), "nothing") << "the dim goes with the panel";
}

TEST_F(LevelScene, TheHudCountsBallsLeftAndBottlesStillNeeded) {
  bot::LevelPlayer player(engine, input());
  ASSERT_TRUE(player.load(5)) << player.lastError();
  // A missing label and a label without text give different answers, so a failure tells which of
  // the two it was.
  auto shown = [&](const char* path) {
    GameObject* label = engine.world().find(std::string("Canvas/HUD/") + path + "/Value");
    return label ? look::text(label).value_or("?") : "missing";
  };
  ASSERT_TRUE(player.waitForBall());
  EXPECT_EQ(shown("BallsLeft"), "3") << "the ball on the slingshot counts";
  EXPECT_EQ(shown("BottlesNeeded"), "3");
  player.pull({200, 1.5f});
  player.waitForThrowEnd();
  EXPECT_EQ(shown("BallsLeft"), "2");
  // Bottles that fall and the extra ball once granted count as the round sees them.
  struct Case {
    int count, thrown;
    bool extraBall;
    const char* balls;
    const char* bottles;
  };
  // The level has 3 balls and needs 3 bottles. Balls left are 3, plus 1 with the extra ball, minus
  // those thrown; bottles needed are 3 minus count. The third case gives 3 + 1 - 3 = 1 ball and 3
  // - 1 = 2 bottles.
  for (Case c : {Case{1, 2, false, "1", "2"}, Case{2, 3, false, "0", "1"},
                 Case{1, 3, true, "1", "2"}, Case{0, 4, true, "0", "3"}}) {
    // The counters are set directly in place of real throws, and the tick lets the HUD read them
    // again.
    Global::count = c.count;
    Global::birdCount = c.thrown;
    Global::rewardUsed = c.extraBall;
    tick();
    EXPECT_EQ(shown("BallsLeft"), c.balls);
    EXPECT_EQ(shown("BottlesNeeded"), c.bottles);
  }
}

}  // namespace
}  // namespace vt::sling::testing
