#pragma once
// The app's window, input and drawing in one place. How to wire it in the frame loop:
//
//   std::string error;
//   auto platform = vt::Platform::open({.headless = options.headless}, error);
//   if (!platform) { report error; exit }
//   vt::Engine engine{...};
//   platform->attach(engine);           // InputSystem, RenderSystem, UiSystem, in that order
//   while (!engine.quitRequested()) {
//     platform->pumpEvents(engine);     // SDL events -> input, pause/resume, quit, resize
//     engine.tick(dt);                  // the frame draws itself in its render step
//     platform->present(engine);        // shows the frame (nothing to do headless)
//   }
//   platform->screenshot(engine, "out.png", error);  // the last frame, headless or not
//
// Headless needs no display and no video driver: the frame is drawn in memory by the same
// rasteriser a window shows, so screenshots equal what a player sees. The driver and tests
// feed input through engine.system<vt::InputSystem>()->inject...().

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/render_system.h"
#include "engine/render/window.h"

namespace vt {

class Engine;

class Platform {
 public:
  // Starts SDL's video and events and opens the window, unless headless. Null with `error`
  // when no window can be opened.
  static std::unique_ptr<Platform> open(const WindowConfig& config, std::string& error);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Adds the InputSystem, the RenderSystem (a frame the window's drawable size, or the
  // configured size headless; `render` for the rest) and the UiSystem to `engine`, once.
  void attach(Engine& engine, const RenderSettings& render = {});
  // Windowed: delivers pending SDL events to the engine's input (quit, pause and resume
  // included), follows window resizes, and puts the window in or out of fullscreen as the
  // player's preference says (PlayerPreferences::fullscreen; F11 and Alt+Enter flip it).
  void pumpEvents(Engine& engine);
  // Windowed: shows the frame the engine drew last.
  void present(Engine& engine);
  // Saves the last frame drawn as PNG; false with `error` naming the file.
  bool screenshot(Engine& engine, const std::filesystem::path& path, std::string& error);

  // Windowed: the window's icon from an image file (PNG or SVG); false with `error` naming
  // the file. Headless: nothing to do.
  bool setWindowIcon(const std::filesystem::path& image, std::string& error);
  // Starts SDL's game controller layer (a window only; once). Apart from opening, so the first
  // frame need not wait for the device scan: pads present then arrive as added devices.
  void startGamepads();

  bool headless() const { return !window_; }
  Window* window() const { return window_.get(); }

 private:
  Platform() = default;
  void followWindowSize(Engine& engine);
  WindowConfig config_;
  std::unique_ptr<Window> window_;
  bool sdlVideo_ = false;
  bool sdlPads_ = false;
  bool padsStarted_ = false;
  bool fullscreenAsked_ = false;
};

}  // namespace vt
