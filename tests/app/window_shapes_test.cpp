// Every screen at every window shape the game supports, drawn headless as a player sees it:
// the world camera shows every play object, every button lies inside the frame's safe margin
// and clear of the others, and every text stands out from what lies behind it by at least
// 4.5:1. One case per screen, each through every shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/headless_game.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace vt::harness {
namespace {

struct Shape {
  int width, height;
};
const Shape kShapes[] = {{960, 720}, {1280, 720}, {1560, 720}, {1680, 720}, {720, 1280}};

struct Screen {
  const char* name;
  const char* scene;
  std::vector<const char*> taps;       // UI elements pressed, in order, once the scene is up
  std::vector<const char*> playRoots;  // objects whose sprites are the play objects
  float settleSeconds = 1.5f;
  const char* pagesAside = "";  // buttons under it may wait wholly off the screen (other pages)
  const char* textsUnder = "";  // with a panel over the screen, only its own texts are read
};

// A slingshot level's play objects: the slingshot, every ball (waiting in the heap or on the
// slingshot) and the pieces. LEVEL36 gives six balls, the most a level has.
const Screen kScreens[] = {
    {"hub", "AllGamesMainScene", {}, {}},
    {"hub settings",
     "AllGamesMainScene",
     {"Canvas/SettingsButton"},
     {},
     1.5f,
     "",
     "Canvas/SettingsMenu/"},
    {"rope level", "AllLevelsNew_Gibbet 1", {}, {"Lvl1"}},
    {"rope pause", "AllLevelsNew_Gibbet 1", {"LevelUI/HUD/PauseButton"}, {"Lvl1"}},
    {"slingshot level", "LEVEL5", {}, {"Slingshot", "Ball_1", "Ball_2", "Ball_3", "Buildup"}, 3},
    {"slingshot level of six balls",
     "LEVEL36",
     {},
     {"Slingshot", "Ball_1", "Ball_2", "Ball_3", "Ball_4", "Ball_5", "Ball_6", "Buildup"},
     3},
    {"slingshot pause", "LEVEL5", {"Canvas/HUD/Pause"}, {}, 3},
    {"slingshot first level's lesson", "LEVEL1", {}, {}},
    {"rope menu", "Main Menu_Gibbet", {}, {}},
    {"rope level choice",
     "Main Menu_Gibbet",
     {"Canvas/MenuPanel/Play"},
     {},
     1.5f,
     "Canvas/LevelPanel/Strip/"},
    {"rope how to play", "TutorialGibbets", {}, {}, 3.5f},
    {"slingshot world menu", "MainMenu", {}, {}},
    {"slingshot worlds", "MainMenu", {"Canvas/UIComponents/Play"}, {}},
    {"slingshot level grid", "LEVEL_SELECT_new", {}, {}},
    {"slingshot how to play", "Tutorial Scene", {}, {}},
};

void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.name;
}

// Distance from the frame's edge every button keeps, in pixels.
constexpr float kSafeMargin = 4;
constexpr double kLeastContrast = 4.5;

double luminance(Color c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // opaque ARGB8888, rows from the top
  Color at(int x, int y) const {
    uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
    return {float((p >> 16) & 255) / 255, float((p >> 8) & 255) / 255, float(p & 255) / 255, 1};
  }
};

class WindowShapes : public ::testing::TestWithParam<Screen> {
 protected:
  Frame draw() {
    auto* render = game_.engine().system<RenderSystem>();
    render->drawWorld(game_.engine().world());
    UiSystem::draw(game_.engine().world(), *render);
    // Copied straight from the finished surface: a pixel at a time would check the recorded
    // drawing again for each one.
    SDL_Surface* surface = render->renderer().surface();
    Frame f{surface->w, surface->h, {}};
    f.pixels.resize(size_t(f.width) * size_t(f.height));
    for (int y = 0; y < f.height; ++y) {
      const auto* row =
          static_cast<const uint32_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch / 4);
      std::copy(row, row + f.width, f.pixels.begin() + long(y) * f.width);
    }
    return f;
  }
  // Coarse steps without drawing (SetUp turns frames off): a settling screen needs its
  // updates, not its pictures; draw() makes the frames that are measured.
  void run(float seconds) { game_.tick(0.1, int(std::ceil(seconds / 0.1f))); }
  bool tap(const char* path) {
    GameObject* element = game_.engine().world().find(path);
    if (!element || !element->activeInHierarchy()) return false;
    std::optional<Vec2> at = UiSystem::screenPointOf(*element);
    if (!at) return false;
    game_.input().injectPointer(PointerAction::Down, at->x, at->y);
    game_.tick(1.0 / 60);
    game_.input().injectPointer(PointerAction::Up, at->x, at->y);
    game_.tick(1.0 / 60);
    return true;
  }
  std::vector<GameObject*> all() { return game_.engine().world().allObjects(false); }
  void SetUp() override { game_.engine().system<RenderSystem>()->setDrawFrames(false); }

  HeadlessGame game_{HeadlessConfig{.draw = true}};
};

// Pixels of a frame that a text covers: where drawing it changed the frame.
struct TextPixels {
  std::vector<std::pair<int, int>> core;  // the letters' own colour
  std::vector<bool> changed;
};

// The contrast of one text against what surrounds its letters: the letters' pixels (those of
// the text's colour) against the pixels two steps outside them, the median of those.
double textContrast(const Frame& with, const Frame& without, const Text& text, Color shown) {
  Vec2 corners[4];
  text.gameObject().getComponent<RectTransform>()->screenCorners(corners);
  int x0 = std::max(0, int(std::floor(std::min(corners[0].x, corners[2].x))) - 12);
  int x1 = std::min(with.width - 1, int(std::ceil(std::max(corners[0].x, corners[2].x))) + 12);
  int y0 = std::max(0, with.height - 1 - int(std::ceil(std::max(corners[0].y, corners[2].y))) - 12);
  int y1 = std::min(with.height - 1,
                    with.height - 1 - int(std::floor(std::min(corners[0].y, corners[2].y))) + 12);
  if (x1 <= x0 || y1 <= y0) return -1;
  auto near = [](Color a, Color b, float tol) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
  };
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::vector<char> core(size_t(w) * size_t(h), 0);
  int coreCount = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (!near(with.at(x, y), without.at(x, y), 0.02f) && near(with.at(x, y), shown, 0.06f)) {
        core[size_t(y - y0) * size_t(w) + size_t(x - x0)] = 1;
        ++coreCount;
      }
  if (coreCount < 12) return -1;  // nothing of it shows
  std::vector<double> around;
  for (int y = y0 + 3; y <= y1 - 3; ++y)
    for (int x = x0 + 3; x <= x1 - 3; ++x) {
      if (core[size_t(y - y0) * size_t(w) + size_t(x - x0)]) continue;
      // Two steps from the nearest letter pixel: past the letters' soft edge, where a rim of
      // two pixels or more still lies.
      bool touching = false, close = false;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          if (!core[size_t(y + dy - y0) * size_t(w) + size_t(x + dx - x0)]) continue;
          if (std::max(std::abs(dx), std::abs(dy)) <= 1)
            touching = true;
          else
            close = true;
        }
      if (close && !touching) around.push_back(luminance(with.at(x, y)));
    }
  if (around.empty()) return -1;
  std::nth_element(around.begin(), around.begin() + long(around.size() / 2), around.end());
  return contrast(luminance(shown), around[around.size() / 2]);
}

TEST_P(WindowShapes, ShowsItsPlayObjectsButtonsAndLegibleTextsAtEveryShape) {
  const Screen& screen = GetParam();
  double leastWithRims = 1e9, leastWithoutRims = 1e9;
  std::string leastWhere;
  for (Shape shape : kShapes) {
    std::string where = std::string(screen.name) + " at " + std::to_string(shape.width) + "x" +
                        std::to_string(shape.height);
    SCOPED_TRACE(where);
    game_.engine().system<RenderSystem>()->resize(shape.width, shape.height);
    game_.input().setScreenSize(shape.width, shape.height);
    ASSERT_TRUE(game_.load(screen.scene)) << game_.error();
    run(screen.settleSeconds);
    for (const char* path : screen.taps) {
      ASSERT_TRUE(tap(path)) << path;
      run(1);
    }
    World& world = game_.engine().world();
    float W = float(shape.width), H = float(shape.height);

    // Play objects: every sprite under the play roots lies inside the view.
    if (Camera* camera = Camera::main(); camera && !screen.playRoots.empty()) {
      Vec2 lo, hi;
      camera->viewBounds(lo, hi);
      int checked = 0;
      for (const char* root : screen.playRoots) {
        GameObject* top = world.find(root);
        ASSERT_TRUE(top) << root;
        for (GameObject* o : all()) {
          if (o != top && !o->transform().isChildOf(top->transform())) continue;
          auto* sprite = o->getComponent<SpriteRenderer>();
          Vec2 a, b;
          if (!sprite || !sprite->isActiveAndEnabled() || !sprite->worldBounds(a, b)) continue;
          ++checked;
          EXPECT_TRUE(a.x >= lo.x && a.y >= lo.y && b.x <= hi.x && b.y <= hi.y)
              << o->transform().path() << " reaches " << a.x << "," << a.y << " .. " << b.x << ","
              << b.y << " outside the view " << lo.x << "," << lo.y << " .. " << hi.x << ","
              << hi.y;
        }
      }
      EXPECT_GT(checked, 0);
    }

    // Buttons: every one that can be pressed lies inside the frame's safe margin, and no two a
    // press reaches overlap (a canvas grown for a tall window must not push one over another).
    struct Placed {
      GameObject* object;
      float minX, minY, maxX, maxY;
    };
    std::vector<Placed> placed;
    auto reachedAt = [&](Vec2 at) -> GameObject* {
      Graphic* hit = UiSystem::raycast(world, at);
      for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (auto* s = t->gameObject().getComponent<Selectable>(); s && s->isActiveAndEnabled())
          return &t->gameObject();
      return nullptr;
    };
    for (GameObject* o : all()) {
      auto* button = o->getComponent<Selectable>();
      auto* rect = o->getComponent<RectTransform>();
      if (!button || !rect || !o->activeInHierarchy() || !button->isActiveAndEnabled()) continue;
      Vec2 c[4];
      rect->screenCorners(c);
      float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
            maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
      float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
            maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
      bool aside = maxX <= 0 || minX >= W || maxY <= 0 || minY >= H;
      if (aside && *screen.pagesAside && o->transform().path().starts_with(screen.pagesAside))
        continue;
      EXPECT_TRUE(minX >= kSafeMargin && minY >= kSafeMargin && maxX <= W - kSafeMargin &&
                  maxY <= H - kSafeMargin)
          << o->transform().path() << " spans " << minX << "," << minY << " .. " << maxX << ","
          << maxY;
      if (reachedAt({(minX + maxX) / 2, (minY + maxY) / 2}) == o)
        placed.push_back({o, minX, minY, maxX, maxY});
    }
    for (size_t i = 0; i < placed.size(); ++i)
      for (size_t j = i + 1; j < placed.size(); ++j) {
        const Placed &a = placed[i], &b = placed[j];
        Transform &ta = a.object->transform(), &tb = b.object->transform();
        if (ta.isChildOf(tb) || tb.isChildOf(ta)) continue;
        float w = std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX);
        float h = std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY);
        EXPECT_FALSE(w > 1 && h > 1)
            << ta.path() << " overlaps " << tb.path() << " by " << w << " x " << h << " pixels";
      }

    // Texts: each against what lies around its letters, with and without their rims.
    std::vector<Text*> texts;
    for (GameObject* o : all())
      if (auto* t = o->getComponent<Text>(); t && o->activeInHierarchy() &&
                                             t->isActiveAndEnabled() && !t->text.empty() &&
                                             o->transform().path().starts_with(screen.textsUnder))
        texts.push_back(t);
    if (texts.empty()) continue;
    Frame with = draw();
    for (Text* t : texts) t->setEnabled(false);
    Frame without = draw();
    std::vector<std::pair<float, Vec2>> rims;
    for (Text* t : texts) {
      t->setEnabled(true);
      rims.push_back({t->outlineWidth, t->shadowOffset});
    }
    std::vector<double> withRims;
    for (Text* t : texts) {
      Color shown = t->color;
      double measured = textContrast(with, without, *t, shown);
      withRims.push_back(measured);
      if (measured < 0) continue;
      EXPECT_GE(measured, kLeastContrast)
          << t->gameObject().transform().path() << " \"" << t->text << "\"";
      if (measured < leastWithRims) {
        leastWithRims = measured;
        leastWhere = where + ": " + t->gameObject().transform().path();
      }
    }
    // The same texts without their rims, for the figures asked for with VT_CONTRAST_REPORT.
    if (!std::getenv("VT_CONTRAST_REPORT")) continue;
    for (Text* t : texts) {
      t->outlineWidth = 0;
      t->shadowOffset = {};
    }
    Frame bare = draw();
    for (size_t i = 0; i < texts.size(); ++i) {
      double measured = textContrast(bare, without, *texts[i], texts[i]->color);
      if (measured >= 0) leastWithoutRims = std::min(leastWithoutRims, measured);
      std::printf("%s | %s | \"%s\" | %.2f with rims | %.2f without\n", where.c_str(),
                  texts[i]->gameObject().transform().path().c_str(), texts[i]->text.c_str(),
                  withRims[i], measured);
      texts[i]->outlineWidth = rims[i].first;
      texts[i]->shadowOffset = rims[i].second;
    }
  }
  std::printf("least text contrast: %.2f:1 (%s)\n", leastWithRims, leastWhere.c_str());
  if (std::getenv("VT_CONTRAST_REPORT"))
    std::printf("least without the rims: %.2f:1\n", leastWithoutRims);
}

// One case per screen, so the screens run side by side.
std::string screenName(const ::testing::TestParamInfo<Screen>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}
INSTANTIATE_TEST_SUITE_P(Screens, WindowShapes, ::testing::ValuesIn(kScreens), screenName);

}  // namespace
}  // namespace vt::harness
