#pragma once
// The automation driver: a script of commands, one per line, run against the engine with a
// fixed frame step. QA, level designers, the solver bot and end-to-end tests play the game
// through it; the commands are documented in the README and are kept stable.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {
class Engine;
class GameObject;
}  // namespace vt

namespace vt::app {

// What the driver needs from the input and UI layers; the app supplies it.
class InputInjector {
 public:
  virtual ~InputInjector() = default;
  enum class Phase { Press, Move, Release };
  // x, y are screen fractions (0..1, origin bottom-left).
  virtual bool pointer(Phase phase, float x, float y, std::string& error) = 0;
  virtual bool touch(int id, bool down, float x, float y, std::string& error) = 0;
  // A key by SDL's key name ("space", "left", "back"): down then up the next frame (Tap), or
  // held down / let go.
  enum class KeyAction { Tap, Down, Up };
  virtual bool key(const std::string& name, KeyAction action, std::string& error) = 0;
  // A gamepad button ("a", "dpup") set to down (value 1), up (0) or tapped (no value), or an
  // axis ("leftx") set to a reading -1..1.
  virtual bool pad(const std::string& name, std::optional<float> value, std::string& error) = 0;
  // Press and release on a UI element so its bindings run.
  virtual bool tap(GameObject& element, std::string& error) = 0;
};

// Splits a line into words; double quotes group words, `#` outside quotes ends the line.
bool splitCommandLine(std::string_view line, std::vector<std::string>& words, std::string& error);

class ScriptDriver {
 public:
  // `advanceFrame` runs one frame of the app (events, tick, present); by default a tick.
  ScriptDriver(Engine& engine, double frameStep, InputInjector* input, std::ostream& out,
               std::function<void()> advanceFrame = {});

  // Runs every line; on a bad command prints "LABEL:LINE: message" to stderr and returns 1.
  int runText(std::string_view script, std::string_view label);
  int runFile(const std::filesystem::path& file);
  // One command (already split); false with `error` on a bad command.
  bool execute(const std::vector<std::string>& words, std::string& error);
  // Asked before every command and every frame; a non-zero answer (the exit code, e.g. after
  // SIGTERM) ends the script there.
  void setStopCheck(std::function<int()> check) { stopCheck_ = std::move(check); }
  // Hears every command that changes state other than through input (set, load, call, ...)
  // once it has run; input commands reach a recording through the input layer instead.
  void setCommandRecorder(std::function<void(const std::vector<std::string>&)> recorder) {
    recorder_ = std::move(recorder);
  }
  // True for the commands a recording keeps as commands.
  static bool changesStateDirectly(const std::string& command);

 private:
  int stopCode() const { return stopCheck_ ? stopCheck_() : 0; }
  void advanceFrames(long frames);
  Engine& engine_;
  double frameStep_;
  InputInjector* input_;
  std::ostream& out_;
  std::function<void()> advanceFrame_;
  std::function<int()> stopCheck_;
  std::function<void(const std::vector<std::string>&)> recorder_;
};

}  // namespace vt::app
