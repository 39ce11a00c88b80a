#include "app/monkey.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/state_hasher.h"
#include "engine/input/input_system.h"
#include "engine/render/enabled_list.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "src/core/scene_names.h"
#include "src/levels/level_files.h"
#include "src/levels/solution_file.h"
#include "src/rope/game_manager.h"
#include "src/rope/menu/level_choose.h"
#include "src/sling/game_manager.h"

namespace vt::app {

namespace {

struct Button {
  std::string path;
  Vec2 at;
  int newRopeLevel = 0;  // the open, never won rope level a level-choice button starts, or 0
};

// The control a hit on `graphic` would press, as the UI system finds it.
Selectable* controlOf(Graphic* graphic) {
  for (Transform* t = graphic ? &graphic->transform() : nullptr; t; t = t->parent())
    for (Selectable* s : t->gameObject().getComponents<Selectable>())
      if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

// Interactable controls whose centre is on screen and not covered by anything else, one per
// object, in the order they were enabled (the enabled list spares a walk of the whole world).
std::vector<Button> buttonsOnScreen(World& world) {
  std::vector<Button> out;
  const float w = float(Screen::width()), h = float(Screen::height());
  UiSystem::layout(world, Screen::width(), Screen::height());
  std::vector<UiDrawItem> graphics = collectUiGraphics(world);
  std::vector<const GameObject*> taken;
  for (Selectable* s : EnabledList<Selectable>::all()) {
    if (&s->world() != &world || !s->isActiveAndEnabled() || !s->isInteractable()) continue;
    GameObject& o = s->gameObject();
    if (std::find(taken.begin(), taken.end(), &o) != taken.end()) continue;
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) continue;
    Vec2 at = rt->screenCenter();
    if (!(at.x >= 0 && at.x < w && at.y >= 0 && at.y < h)) continue;
    if (controlOf(UiSystem::raycast(graphics, at)) != s) continue;
    taken.push_back(&o);
    auto* pick = o.getComponent<rope::LevelPick>();
    int level = 0;
    if (pick && pick->enabled() && pick->available) {
      const std::vector<int>& stars = rope::LevelChoose::starsData;
      size_t n = size_t(pick->levelNumber);
      if (n >= stars.size() || stars[n] <= 0) level = pick->levelNumber;
    }
    out.push_back({o.transform().path(), at, level});
  }
  return out;
}

std::string_view parentOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

bool isSlingLevelScene(const std::string& scene) {
  using scene_names::kSlingLevelPrefix;
  const size_t n = std::char_traits<char>::length(kSlingLevelPrefix);
  return scene.starts_with(kSlingLevelPrefix) && scene.size() > n &&
         std::all_of(scene.begin() + long(n), scene.end(),
                     [](char c) { return std::isdigit((unsigned char)c); });
}

bool levelInPlay(const std::string& scene) {
  if (scene == scene_names::kRopeLevels1 || scene == scene_names::kRopeLevels2 ||
      scene == scene_names::kRopeLevels3)
    return gibbet::GameManager::CurrentState() == gibbet::GameManager::GameState::Playing;
  if (isSlingLevelScene(scene)) {
    auto st = sling::GameManager::gameState;
    return st == sling::GameState::Start || st == sling::GameState::BirdMovingToSlingshot ||
           st == sling::GameState::Playing;
  }
  return false;
}

// Button taps that favour buttons leading to rarely seen screens; the rest pick any button.
constexpr float kCuriousShare = 0.75f;

// Shares of rope rounds played with the stored winning shots: random play almost never wins
// a later level, and the screens after a level's end (the last level's included) need wins.
// A level the run has not won yet is played so more often.
constexpr float kSolvedNewLevelShare = 0.6f;
constexpr float kSolvedRoundShare = 0.2f;
// When the rope solver shoots its first shot, in frames after the level opens.
constexpr uint64_t kSolverStartFrames = 3;
// The rope solver's wait after each shot.
constexpr double kRopeSettleSeconds = 1.2;

constexpr KeyCode kOtherKeys[] = {KeyCode::Space,      KeyCode::Return,    KeyCode::LeftArrow,
                                  KeyCode::RightArrow, KeyCode::UpArrow,   KeyCode::DownArrow,
                                  KeyCode::Tab,        KeyCode::Backspace, KeyCode::A,
                                  KeyCode::D,          KeyCode::P,         KeyCode::R};

}  // namespace

std::vector<std::string> gameScenes(const SceneManager& scenes) {
  std::vector<std::string> out;
  for (std::string_view name : scene_names::kAll)
    if (scenes.hasScene(std::string(name))) out.emplace_back(name);
  for (const std::string& name : scenes.generatedScenes())
    if (isSlingLevelScene(name)) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

struct Monkey::State {
  Engine& engine;
  MonkeyConfig config;
  std::function<void()> step;
  std::function<bool(const std::vector<std::string>&)> command;
  std::function<bool()> stop;
  uint64_t quits = 0;
  std::mt19937_64 rng;
  InputSystem* input = nullptr;
  std::map<std::string, uint64_t> visits;
  std::map<std::string, long> firstVisitEvent;  // how deep into the run each scene came
  std::string scene;
  uint64_t signature = 0;
  double signatureSince = 0;
  nlohmann::json deadEnd = nullptr;
  long eventsDone = 0;
  bool failed = false;
  // Curiosity: how often each screen (its signature) was seen at an event, and where each
  // button of each screen led last time. Most button taps prefer buttons that led to rarely
  // seen screens (or were never tried), so a run goes deep into the menus (the later
  // pages of a level choice, the locked-world menus) instead of circling the first screens.
  std::map<uint64_t, uint64_t> screenVisits;
  std::map<std::pair<uint64_t, std::string>, uint64_t> ledTo;
  std::optional<std::pair<uint64_t, std::string>> lastTap;
  uint64_t sceneChanges = 0;
  // The rope game's stored winning shots; a new round sometimes plays them (as drags).
  levels::SolutionTable ropeSolutions;
  std::pair<uint64_t, int> ropeRound{0, 0};
  int pendingRound = 0;  // a rope round began since the last event: its level
  uint64_t roundStartFrame = 0;
  uint64_t solvedRounds = 0;
  std::set<int> solvedLevels;
  std::set<int> playedLevels;  // rope levels whose round began in this run

  State(Engine& e, MonkeyConfig c, std::function<void()> s,
        std::function<bool(const std::vector<std::string>&)> cmd, std::function<bool()> st)
      : engine(e),
        config(c),
        step(std::move(s)),
        command(std::move(cmd)),
        stop(std::move(st)),
        rng(c.seed) {}

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  // Frames for a time drawn between lo and hi seconds, at least one.
  int seconds(double lo, double hi) {
    double t = std::uniform_real_distribution<double>(lo, hi)(rng);
    return std::max(1, int(std::lround(t / config.frameStep)));
  }
  float fraction() { return std::uniform_real_distribution<float>(0, 1)(rng); }
  Vec2 anywhere() {
    return {fraction() * float(Screen::width()), fraction() * float(Screen::height())};
  }

  // An error or a dead end ends the run at once (the replay stays short); a refused load is
  // noted and the run goes on from the screen that asked for it, so one run finds them all.
  bool broken() const { return engine.world().errorCount() > 0 || !deadEnd.is_null(); }
  std::vector<std::string> refused;  // each different refusal once (the first 16)
  uint64_t refusedSeen = 0;
  bool mustEnd() const { return failed || (stop && stop()); }

  void noteScene() {
    const std::string& now = engine.scenes().activeSceneName();
    if (now == scene) return;
    scene = now;
    ++visits[scene];
    firstVisitEvent.try_emplace(scene, eventsDone);
    ++sceneChanges;
  }

  // One frame; false once the run must end.
  bool frame() {
    step();
    if (engine.quitRequested()) {
      // The player left through a quit button and opens the app again.
      ++quits;
      if (!command({"relaunch"})) failed = true;
    }
    noteScene();
    if (int level = newRopeRound(); level > 0) {
      pendingRound = level;
      roundStartFrame = engine.time().frameCount;
    }
    if (engine.scenes().refusedLoads() > refusedSeen) {
      refusedSeen = engine.scenes().refusedLoads();
      const std::string& why = engine.scenes().lastError();
      if (refused.size() < 16 && std::find(refused.begin(), refused.end(), why) == refused.end())
        refused.push_back(why);
    }
    if (broken()) failed = true;
    return !mustEnd();
  }
  bool frames(int n) {
    for (int i = 0; i < n; ++i)
      if (!frame()) return false;
    return true;
  }
  // Frames of a player waiting: a rope round that begins ends the wait, as a player would
  // look at the new level (and a solved round starts on the solver's time).
  bool idle(int n) {
    for (int i = 0; i < n; ++i) {
      if (!frame()) return false;
      if (pendingRound > 0) return true;
    }
    return true;
  }

  // Called between events: the screen's signature and how long it has stood.
  void checkDeadEnd(const std::vector<Button>& buttons) {
    StateHasher h;
    h.add(scene);
    for (const Button& b : buttons) h.add(b.path);
    double now = engine.time().unscaledTime;
    if (h.value() != signature) {
      signature = h.value();
      signatureSince = now;
      return;
    }
    if (levelInPlay(scene)) {
      signatureSince = now;
      return;
    }
    if (now - signatureSince < config.deadEndSeconds) return;
    nlohmann::json names = nlohmann::json::array();
    for (const Button& b : buttons) names.push_back(b.path);
    deadEnd = {{"scene", scene}, {"buttons", names}, {"seconds", now - signatureSince}};
    failed = true;
  }

  void press(Vec2 at) { input->injectPointer(PointerAction::Down, at.x, at.y); }
  void release(Vec2 at) { input->injectPointer(PointerAction::Up, at.x, at.y); }

  bool tapAt(Vec2 at) {
    press(at);
    if (!frames(seconds(0.02, 0.15))) return false;
    release(at);
    return frame();
  }

  bool drag() {
    Vec2 from = anywhere(), to = anywhere();
    press(from);
    if (!frame()) return false;
    int steps = seconds(0.05, 0.7);
    for (int i = 1; i <= steps; ++i) {
      float t = float(i) / float(steps);
      Vec2 at = from + (to - from) * t;
      input->injectPointer(PointerAction::Move, at.x, at.y);
      if (!frame()) return false;
    }
    if (fraction() < 0.5f && !frames(seconds(0.02, 0.4))) return false;
    release(to);
    return frame();
  }

  bool key() {
    KeyCode k = fraction() < 0.6f ? KeyCode::Escape
                                  : kOtherKeys[size_t(uniform(0, int(std::size(kOtherKeys)) - 1))];
    input->injectKeyDown(k);
    if (!frames(seconds(0.02, 0.1))) return false;
    input->injectKeyUp(k);
    return frame();
  }

  bool backgroundTrip() {
    input->injectPause(true);
    if (!frames(seconds(0.1, 4))) return false;
    input->injectPause(false);
    return frame();
  }

  // A player's pause between two actions: mostly short, now and then a long look.
  bool gap() {
    float r = fraction();
    return idle(r < 0.75f ? seconds(0.03, 0.25) : r < 0.97f ? seconds(0.25, 1) : seconds(1, 6));
  }

  // Called at each event with the screen it starts on.
  void noteScreen() {
    ++screenVisits[signature];
    if (lastTap) ledTo[*lastTap] = signature;
    lastTap.reset();
  }

  bool tapButton(const std::vector<Button>& buttons) {
    size_t pick = size_t(uniform(0, int(buttons.size()) - 1));
    const bool curious = fraction() < kCuriousShare;
    if (curious) {
      // Buttons under one parent (a grid of levels, a page) share one button's worth of
      // curiosity, so a page of untried levels does not drown the one button to the next page.
      // An open rope level never won and not yet played in this run (where a player's save
      // stands) is a target of its own: every level's button leads to a screen that looks the
      // same, and only the last level's win leads on.
      std::map<std::string_view, int> siblings;
      for (const Button& b : buttons) ++siblings[parentOf(b.path)];
      std::vector<double> weights;
      weights.reserve(buttons.size());
      for (const Button& b : buttons) {
        auto led = ledTo.find({signature, b.path});
        // Steep, so one way to a rare screen outweighs many ways to a common one.
        double seen = led == ledTo.end() ? 0.0 : double(screenVisits[led->second]);
        bool unplayed = b.newRopeLevel > 0 && !playedLevels.contains(b.newRopeLevel);
        int share = unplayed ? 1 : siblings[parentOf(b.path)];
        weights.push_back(1.0 / std::pow(1 + seen, 4) / share);
      }
      pick = std::discrete_distribution<size_t>(weights.begin(), weights.end())(rng);
    }
    lastTap = {signature, buttons[pick].path};
    // A deliberate tap is followed by a look at what it did: a sliding page or an opening
    // panel settles before the next input, so the screen it led to is the one remembered.
    return tapAt(buttons[pick].at) && (!curious || idle(seconds(0.5, 1.0)));
  }

  // The level of a rope round that has just begun, or 0.
  int newRopeRound() {
    if (scene != scene_names::kRopeLevels1 && scene != scene_names::kRopeLevels2 &&
        scene != scene_names::kRopeLevels3)
      return 0;
    auto* manager = gibbet::GameManager::instance.get();
    if (!manager || !levelInPlay(scene)) return 0;
    std::pair<uint64_t, int> round{sceneChanges, manager->levelNumber};
    if (round == ropeRound) return 0;
    ropeRound = round;
    playedLevels.insert(manager->levelNumber);
    return manager->levelNumber;
  }

  // The stored winning shots of `level`, as the rope solver plays them: press mid-screen,
  // pull back along the shot's angle by its length (a share of the screen), let go, and let
  // the shot play out before the next.
  bool playRopeSolution(const levels::LevelSolution& solution) {
    const Vec2 at{0.5f * float(Screen::width()), 0.5f * float(Screen::height())};
    for (const levels::Shot& shot : solution.shots) {
      float a = shot.angle * kDeg2Rad;
      Vec2 to{at.x - shot.length * std::cos(a) * float(Screen::width()),
              at.y - shot.length * std::sin(a) * float(Screen::height())};
      press(at);
      if (!frame()) return false;
      input->injectPointer(PointerAction::Move, to.x, to.y);
      if (!frame()) return false;
      release(to);
      if (!frame() || !frames(seconds(kRopeSettleSeconds, kRopeSettleSeconds))) return false;
    }
    ++solvedRounds;
    return true;
  }

  bool oneEvent() {
    std::vector<Button> buttons = buttonsOnScreen(engine.world());
    checkDeadEnd(buttons);
    if (failed) return false;
    noteScreen();
    if (int level = std::exchange(pendingRound, 0); level > 0) {
      bool solvedBefore = solvedLevels.contains(level);
      auto it = ropeSolutions.find(level);
      if (it != ropeSolutions.end() &&
          fraction() < (solvedBefore ? kSolvedRoundShare : kSolvedNewLevelShare)) {
        solvedLevels.insert(level);
        ++eventsDone;
        // The solver shoots a few frames after the level appears; moving parts are where
        // the stored shots expect them only then.
        uint64_t at = roundStartFrame + kSolverStartFrames;
        uint64_t now = engine.time().frameCount;
        if (now < at && !frames(int(at - now))) return false;
        return playRopeSolution(it->second) && gap();
      }
    }
    int r = uniform(0, 99);
    bool going;
    if (r < 45 && !buttons.empty())
      going = tapButton(buttons);
    else if (r < 55)
      going = tapAt(anywhere());
    else if (r < 82)
      going = drag();
    else if (r < 97)
      going = key();
    else
      going = backgroundTrip();
    ++eventsDone;
    return going && gap();
  }
};

Monkey::Monkey(Engine& engine, MonkeyConfig config, std::function<void()> step,
               std::function<bool(const std::vector<std::string>&)> command,
               std::function<bool()> stop)
    : s_(std::make_unique<State>(engine, config, std::move(step), std::move(command),
                                 std::move(stop))) {}

Monkey::~Monkey() = default;

MonkeyOutcome Monkey::run() {
  State& s = *s_;
  s.input = s.engine.system<InputSystem>();
  try {
    s.ropeSolutions =
        levels::readSolutions(s.engine.scenes().assetDir() / levels::solutionFileLabel("rope"),
                              levels::solutionFileLabel("rope"));
  } catch (const std::exception& e) {
    logWarning("monkey", "no solved rope rounds: {}", e.what());
  }
  s.noteScene();
  if (!s.input) {
    s.failed = true;
  } else {
    while (s.eventsDone < s.config.events && s.oneEvent()) {
    }
  }
  MonkeyOutcome out;
  out.ok = !s.broken() && s.input && s.engine.scenes().refusedLoads() == 0;
  nlohmann::json scenes = nlohmann::json::object();
  for (const auto& [name, count] : s.visits) scenes[name] = count;
  nlohmann::json unvisited = nlohmann::json::array();
  nlohmann::json openedByNothing = nlohmann::json::array();
  for (const std::string& name : gameScenes(s.engine.scenes())) {
    if (s.visits.contains(name)) continue;
    bool unbound = std::find(std::begin(kScenesOpenedByNothing), std::end(kScenesOpenedByNothing),
                             name) != std::end(kScenesOpenedByNothing);
    (unbound ? openedByNothing : unvisited).push_back(name);
  }
  out.summary = {{"events", s.eventsDone},
                 {"frames", s.engine.time().frameCount},
                 {"seed", s.config.seed},
                 {"scenes", scenes},
                 {"firstVisitEvent", s.firstVisitEvent},
                 {"unvisited", unvisited},
                 {"openedByNothing", openedByNothing},
                 {"solvedRounds", s.solvedRounds},
                 {"errors", s.engine.world().errorCount()},
                 {"refusedLoads", s.engine.scenes().refusedLoads()},
                 {"refused", s.refused},
                 {"quits", s.quits},
                 {"deadEnd", s.deadEnd},
                 {"ok", out.ok}};
  return out;
}

}  // namespace vt::app
