/*
 * Connects an engine to an SDL window, or runs it without one when headless. open creates the
 * window, attach adds the input, render and UI systems at its size, and after that pumpEvents
 * feeds input and present shows the rendered picture. A null window_ marks headless mode, and the
 * methods that need a window return early on it.
 */
#include "engine/ui/platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace vt {

std::unique_ptr<Platform> Platform::open(const WindowConfig& config, std::string& error) {
  std::unique_ptr<Platform> p(new Platform());
  p->config_ = config;
  // Returns before any SDL call, so the destructor has no subsystem to shut down.
  if (config.headless) return p;
  // Touches drive the pointer themselves; the back key must reach the app.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Set before the window is opened, so that if opening fails, destroying p still shuts video
  // down.
  p->sdlVideo_ = true;
  p->window_ = Window::open(config, error);
  if (!p->window_) return nullptr;
  // Starts from the window's real state, so pumpEvents acts only when the preference differs from
  // it.
  p->fullscreenAsked_ = p->window_->fullscreen();
  return p;
}

void Platform::startGamepads() {
  if (!window_ || padsStarted_) return;
  // Set before the attempt, so a failure is logged once and not retried.
  padsStarted_ = true;
  // Gamepads are optional: without the controller layer the game still plays by keys.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    sdlPads_ = true;
  else
    logWarning("platform", "no game controller support: {}", SDL_GetError());
}

Platform::~Platform() {
  // The window has to go before the video subsystem it belongs to.
  window_.reset();
  if (sdlPads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The controller mappings are freed only by SDL_Quit; nothing else is left to keep SDL up.
  if (sdlPads_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Platform::attach(Engine& engine, const RenderSettings& render) {
  // An existing render system means the engine is already attached, so a second call adds nothing.
  if (engine.system<RenderSystem>()) return;
  int w = window_ ? window_->drawableWidth() : config_.width;
  int h = window_ ? window_->drawableHeight() : config_.height;
  auto& input = engine.addSystem(std::make_unique<InputSystem>(engine));
  input.setScreenSize(w, h, window_ ? window_->pixelsPerPoint() : 1.0f);
  engine.addSystem(std::make_unique<RenderSystem>(engine.config().assetDir, w, h, render));
  engine.addSystem(std::make_unique<UiSystem>());
}

void Platform::followWindowSize(Engine& engine) {
  if (!window_) return;
  // Both systems get the same drawable size in pixels, which keeps pointer positions in line with
  // the picture.
  int w = window_->drawableWidth(), h = window_->drawableHeight();
  if (auto* render = engine.system<RenderSystem>()) render->resize(w, h);
  if (auto* input = engine.system<InputSystem>())
    input->setScreenSize(w, h, window_->pixelsPerPoint());
}

void Platform::pumpEvents(Engine& engine) {
  if (!window_) return;
  // The player's choice (the settings panel, F11 or Alt+Enter, the settings file) decides.
  if (bool want = Preferences::get().fullscreen; want != fullscreenAsked_) {
    fullscreenAsked_ = want;  // a switch the desktop refuses is logged once, not every frame
    if (window_->fullscreen() != want) {
      window_->toggleFullscreen();
      followWindowSize(engine);
    }
  }
  InputSystem* input = engine.system<InputSystem>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      followWindowSize(engine);
    // Without an input system nothing else here would act on a quit event, so it is passed to the
    // engine directly.
    if (input)
      input->handleSdlEvent(e);
    else if (e.type == SDL_QUIT)
      engine.requestQuit();
  }
}

bool Platform::setWindowIcon(const std::filesystem::path& image, std::string& error) {
  // With no window there is nothing to set, which counts as success.
  if (!window_) return true;
  SDL_Surface* icon = IMG_Load(image.string().c_str());
  if (!icon) {
    error = image.string() + ": cannot be read as the window icon: " + IMG_GetError();
    return false;
  }
  SDL_SetWindowIcon(window_->sdlWindow(), icon);
  // SDL keeps its own copy of the icon, so the surface can be freed at once.
  SDL_FreeSurface(icon);
  return true;
}

void Platform::present(Engine& engine) {
  if (!window_) return;
  if (auto* render = engine.system<RenderSystem>()) window_->present(render->renderer());
}

bool Platform::screenshot(Engine& engine, const std::filesystem::path& path, std::string& error) {
  // Reads the renderer and not the window, so it works headless too, once attach has run.
  auto* render = engine.system<RenderSystem>();
  if (!render) {
    error = "nothing has been drawn: the platform is not attached to this engine";
    return false;
  }
  return render->renderer().savePng(path, error);
}

}  // namespace vt
