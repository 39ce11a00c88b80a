#include "app/monkey.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/state_hasher.h"
#include "engine/input/input_system.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "src/core/scene_names.h"
#include "src/rope/game_manager.h"
#include "src/sling/game_manager.h"

namespace vt::app {

namespace {

struct Button {
  std::string path;
  Vec2 at;
};

// The control a hit on `graphic` would press, as the UI system finds it.
Selectable* controlOf(Graphic* graphic) {
  for (Transform* t = graphic ? &graphic->transform() : nullptr; t; t = t->parent())
    for (Selectable* s : t->gameObject().getComponents<Selectable>())
      if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

// Interactable controls whose centre is on screen and not covered by anything else.
std::vector<Button> buttonsOnScreen(World& world) {
  std::vector<Button> out;
  const float w = float(Screen::width()), h = float(Screen::height());
  UiSystem::layout(world, Screen::width(), Screen::height());
  std::vector<UiDrawItem> graphics = collectUiGraphics(world);
  for (GameObject* o : world.allObjects(false)) {
    for (Selectable* s : o->getComponents<Selectable>()) {
      if (!s->isActiveAndEnabled() || !s->isInteractable()) continue;
      auto* rt = o->getComponent<RectTransform>();
      if (!rt) continue;
      Vec2 at = rt->screenCenter();
      if (!(at.x >= 0 && at.x < w && at.y >= 0 && at.y < h)) continue;
      if (controlOf(UiSystem::raycast(graphics, at)) != s) continue;
      out.push_back({o->transform().path(), at});
      break;
    }
  }
  return out;
}

bool levelInPlay(const std::string& scene) {
  using scene_names::kSlingLevelPrefix;
  if (scene == scene_names::kRopeLevels1 || scene == scene_names::kRopeLevels2 ||
      scene == scene_names::kRopeLevels3)
    return gibbet::GameManager::CurrentState() == gibbet::GameManager::GameState::Playing;
  if (scene.starts_with(kSlingLevelPrefix) &&
      scene.size() > std::char_traits<char>::length(kSlingLevelPrefix) &&
      std::isdigit((unsigned char)scene[std::char_traits<char>::length(kSlingLevelPrefix)])) {
    auto st = sling::GameManager::gameState;
    return st == sling::GameState::Start || st == sling::GameState::BirdMovingToSlingshot ||
           st == sling::GameState::Playing;
  }
  return false;
}

constexpr KeyCode kOtherKeys[] = {KeyCode::Space,      KeyCode::Return,    KeyCode::LeftArrow,
                                  KeyCode::RightArrow, KeyCode::UpArrow,   KeyCode::DownArrow,
                                  KeyCode::Tab,        KeyCode::Backspace, KeyCode::A,
                                  KeyCode::D,          KeyCode::P,         KeyCode::R};

}  // namespace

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
  std::string scene;
  uint64_t signature = 0;
  double signatureSince = 0;
  nlohmann::json deadEnd = nullptr;
  long eventsDone = 0;
  bool failed = false;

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
    return frames(r < 0.75f ? seconds(0.03, 0.25) : r < 0.97f ? seconds(0.25, 1) : seconds(1, 6));
  }

  bool oneEvent() {
    std::vector<Button> buttons = buttonsOnScreen(engine.world());
    checkDeadEnd(buttons);
    if (failed) return false;
    int r = uniform(0, 99);
    bool going;
    if (r < 45 && !buttons.empty())
      going = tapAt(buttons[size_t(uniform(0, int(buttons.size()) - 1))].at);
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
  out.summary = {{"events", s.eventsDone},
                 {"frames", s.engine.time().frameCount},
                 {"seed", s.config.seed},
                 {"scenes", scenes},
                 {"errors", s.engine.world().errorCount()},
                 {"refusedLoads", s.engine.scenes().refusedLoads()},
                 {"refused", s.refused},
                 {"quits", s.quits},
                 {"deadEnd", s.deadEnd},
                 {"ok", out.ok}};
  return out;
}

}  // namespace vt::app
