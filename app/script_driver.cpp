/*
 * Runs text commands against an engine. runFile loads a script, runText splits each line into
 * words, and execute carries them out, returning false with an error text on failure. A command
 * changes state at once, injects input, runs frames through advanceFrames or prints JSON to out_;
 * script errors go to stderr with label and line number. A recorder, when set, hears of the
 * commands that change state directly, after they succeed. The run returns 0 at the end or on a
 * quit request, 1 for a failed line, 2 for an unreadable file, or the stop code.
 */
#include "app/script_driver.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.h"
#include "app/service_commands.h"
#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/printable.h"
#include "engine/core/reflection.h"
#include "engine/input/input_system.h"
#include "engine/services/device_language.h"
#include "engine/store/store_access.h"
#include "src/core/scene_names.h"

namespace vt::app {

using nlohmann::json;

// Words are split at spaces, tabs and "\r". Quotes keep blanks and # inside a word and allow an
// empty one: set string k "a # b" gives four words, the last being a # b. An empty or comment line
// returns true with no words, so callers must check for that before using words[0].
bool splitCommandLine(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    // Seen only where a word would start, so a#b stays a single word.
    if (ch == '#') break;
    std::string word;
    if (ch == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) {
        error = "unclosed double quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

namespace {

// The whole word must be used up, so "12x" and "" fail. A number too large for long fails through
// ec.
bool parseInt(const std::string& s, long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// For an empty text strtod stops at the start, which is also the end, hence the separate empty
// check. It also accepts "inf" and "nan", which isfinite turns away.
bool parseFloat(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// A command argument as JSON: numbers, true/false, lists and quoted JSON strings keep their
// kind; any other word is a string.
json argumentJson(const std::string& word) {
  // The word 12 becomes a number and [1,2] a list, while a bare word such as Play does not parse
  // and stays text. An object is handed on as its text, not as JSON.
  json j = json::parse(word, nullptr, false);
  if (j.is_discarded() || j.is_object()) return word;
  return j;
}

// Collects the failure of a field reader so that execute can test error afterwards. The first
// message is kept and later ones are dropped.
class ErrorContext final : public ReadContext {
 public:
  void fail(std::string message) override {
    if (error.empty()) error = std::move(message);
  }
  void deferObjectRef(ObjectRefText, std::function<std::string(GameObject*)>) override {
    fail("references cannot be set from a script");
  }
  std::string error;
};

// min and max count the words after the command. w must hold at least the command itself, as
// size() - 1 would wrap around on an empty list.
bool needArgs(const std::vector<std::string>& w, size_t min, size_t max, const char* usage,
              std::string& error) {
  if (w.size() - 1 < min || w.size() - 1 > max) {
    error = std::string("usage: ") + usage;
    return false;
  }
  return true;
}

// Both ends count as on screen. parseFloat has already refused NaN, which would slip through the
// two comparisons.
bool screenFraction(const std::string& s, float& out, std::string& error) {
  double d;
  if (!parseFloat(s, d) || d < 0 || d > 1) {
    error = "'" + s + "' is not a screen fraction between 0 and 1";
    return false;
  }
  out = float(d);
  return true;
}

}  // namespace

ScriptDriver::ScriptDriver(Engine& engine, double frameStep, InputInjector* input,
                           std::ostream& out, std::function<void()> advanceFrame)
    : engine_(engine),
      frameStep_(frameStep),
      input_(input),
      out_(out),
      advanceFrame_(std::move(advanceFrame)) {
  // The default step captures this, so it stays tied to this object: a copied driver would still
  // tick through the original.
  if (!advanceFrame_) advanceFrame_ = [this] { engine_.tick(frameStep_); };
}

// Both conditions are tested before each frame, so a quit or a stop ends a long wait early. The
// calling command still succeeds; runText notices the reason afterwards.
void ScriptDriver::advanceFrames(long frames) {
  for (long i = 0; i < frames && !engine_.quitRequested() && !stopCode(); ++i) advanceFrame_();
}

int ScriptDriver::runFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    std::cerr << "veltrane: script " << file.string() << " cannot be read\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  return runText(text.str(), file.string());
}

// Stops at the first line that fails; what earlier lines did to the engine stays done.
int ScriptDriver::runText(std::string_view script, std::string_view label) {
  std::istringstream lines{std::string(script)};
  std::string line;
  int number = 0;
  std::vector<std::string> words;
  while (std::getline(lines, line)) {
    ++number;
    // Tested before each line, and once more after the loop for a stop that came during the last
    // command.
    if (int code = stopCode()) {
      std::cerr << label << ":" << number << ": stopped by a signal\n";
      return code;
    }
    std::string error;
    // The order of the tests matters: a line that does not split is never executed, and an empty
    // one is skipped because execute reads the first word.
    if (!splitCommandLine(line, words, error) || (!words.empty() && !execute(words, error))) {
      std::cerr << label << ":" << number << ": " << error << "\n";
      return 1;
    }
    // Comes after execute, so a command that failed is not recorded.
    if (recorder_ && !words.empty() && changesStateDirectly(words[0])) recorder_(words);
    if (engine_.quitRequested()) break;
  }
  if (int code = stopCode()) {
    std::cerr << label << ":" << number << ": stopped by a signal\n";
    return code;
  }
  return 0;
}

// Names the commands the recorder is not told about. Any other name counts as a direct change, so
// a new command is recorded unless it is added here; call is recorded even if its operation only
// reads.
bool ScriptDriver::changesStateDirectly(const std::string& command) {
  static constexpr std::string_view kNot[] = {"frames",  "wait",  "dump",    "press", "move",
                                              "release", "touch", "untouch", "key",   "hold",
                                              "pad",     "tap",   "pause",   "resume"};
  for (std::string_view n : kNot)
    if (command == n) return false;
  return true;
}

// Needs at least one word. Each branch checks its argument count before it reads an argument. The
// form "return error = ..., false" sets the message and then returns false.
bool ScriptDriver::execute(const std::vector<std::string>& w, std::string& error) {
  const std::string& cmd = w[0];
  World& world = engine_.world();

  if (cmd == "lang") {
    if (!needArgs(w, 1, 1, "lang CODE", error)) return false;
    try {
      setLanguageOverride(w[1]);
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    return true;
  }
  if (cmd == "set") {
    if (!needArgs(w, 3, 3, "set int|string|intarray KEY VALUE", error)) return false;
    if (w[1] == "int") {
      long v;
      // Where long has 64 bits, a value can parse and still not fit an int, so the range is
      // checked before the cast.
      if (!parseInt(w[3], v) || v < INT32_MIN || v > INT32_MAX) {
        error = "'" + w[3] + "' is not a 32-bit integer";
        return false;
      }
      if (!store().setInt(w[2], int(v))) return error = "the key is not UTF-8", false;
    } else if (w[1] == "string") {
      if (!store().setString(w[2], w[3])) return error = "the key or the text is not UTF-8", false;
    } else if (w[1] == "intarray") {
      std::vector<int> values;
      std::stringstream parts(w[3]);
      std::string part;
      // "1,2,3" gives three values and an empty text gives an empty array. In "1,,2" the empty
      // middle part fails to parse and the command is refused.
      while (std::getline(parts, part, ',')) {
        long v;
        if (!parseInt(part, v) || v < INT32_MIN || v > INT32_MAX) {
          error = "'" + part + "' in the array is not a 32-bit integer";
          return false;
        }
        values.push_back(int(v));
      }
      if (!store().setIntArray(w[2], values)) return error = "the key is not UTF-8", false;
    } else {
      error = "set takes int, string or intarray, not '" + w[1] + "'";
      return false;
    }
    return true;
  }
  if (cmd == "delete") {
    if (!needArgs(w, 1, 1, "delete KEY", error)) return false;
    store().deleteKey(w[1]);
    return true;
  }
  if (cmd == "set-static") {
    if (!needArgs(w, 3, 3, "set-static CLASS FIELD VALUE", error)) return false;
    const StaticClassInfo* info = TypeRegistry::instance().findStatics(w[1]);
    if (!info) return error = "no registered class '" + w[1] + "'", false;
    const StaticFieldInfo* field = info->findField(w[2]);
    if (!field) return error = "class '" + w[1] + "' has no static field '" + w[2] + "'", false;
    // A static field without a read function cannot be set.
    if (!field->read) return error = w[1] + "." + w[2] + " is read-only", false;
    ErrorContext ctx;
    field->read(argumentJson(w[3]), ctx);
    if (!ctx.error.empty()) return error = w[1] + "." + w[2] + ": " + ctx.error, false;
    return true;
  }
  if (cmd == "load") {
    if (!needArgs(w, 1, 1, "load \"SCENE NAME\"", error)) return false;
    if (!engine_.scenes().loadScene(w[1])) return error = engine_.scenes().lastError(), false;
    return true;
  }
  if (cmd == "relaunch") {
    // The player opening the app again after it quit (the process-wide records stay).
    if (!needArgs(w, 0, 0, "relaunch", error)) return false;
    // As long as the request stands, advanceFrames runs no frames, so it has to be cleared for
    // play to go on.
    engine_.clearQuitRequest();
    if (!engine_.scenes().loadScene(scene_names::kHub))
      return error = engine_.scenes().lastError(), false;
    return true;
  }
  if (cmd == "frames") {
    long n;
    if (!needArgs(w, 1, 1, "frames N", error)) return false;
    if (!parseInt(w[1], n) || n < 0 || n > kMaxFrames)
      return error = "'" + printable(w[1], 40) + "' is not a frame count (0 to " +
                     std::to_string(kMaxFrames) + ")",
             false;
    advanceFrames(n);
    return true;
  }
  if (cmd == "wait") {
    double s;
    if (!needArgs(w, 1, 1, "wait SECONDS", error)) return false;
    // The limit in seconds matches the limit of the frames command, which also keeps the rounded
    // count within what lround can return.
    const double most = double(kMaxFrames) * frameStep_;
    if (!parseFloat(w[1], s) || s < 0 || s > most)
      return error = "'" + printable(w[1], 40) + "' is not a number of seconds (0 to " +
                     fmt::format("{:g}", most) + ")",
             false;
    // Rounds to the nearest frame. With a step of 1/60, 0.5 seconds is 30 frames, 0.01 (0.6 of a
    // frame) is 1 and 0.005 (0.3) is none.
    advanceFrames(std::lround(s / frameStep_));
    return true;
  }
  if (cmd == "press" || cmd == "move" || cmd == "release" || cmd == "touch" || cmd == "untouch" ||
      cmd == "key" || cmd == "hold" || cmd == "pad" || cmd == "tap") {
    // Checked once for the whole group, as each branch below uses input_ without another test.
    if (!input_) return error = "input is not available in this build", false;
    if (cmd == "press" || cmd == "move") {
      float x, y;
      if (!needArgs(w, 2, 2, "press|move X Y", error) || !screenFraction(w[1], x, error) ||
          !screenFraction(w[2], y, error))
        return false;
      return input_->pointer(
          cmd == "press" ? InputInjector::Phase::Press : InputInjector::Phase::Move, x, y, error);
    }
    if (cmd == "release") {
      if (!needArgs(w, 0, 0, "release", error)) return false;
      return input_->pointer(InputInjector::Phase::Release, 0, 0, error);
    }
    if (cmd == "touch") {
      long id;
      float x, y;
      if (!needArgs(w, 3, 3, "touch ID X Y", error)) return false;
      if (!parseInt(w[1], id) || id < 0) return error = "'" + w[1] + "' is not a touch id", false;
      if (!screenFraction(w[2], x, error) || !screenFraction(w[3], y, error)) return false;
      return input_->touch(int(id), true, x, y, error);
    }
    if (cmd == "untouch") {
      long id;
      if (!needArgs(w, 1, 1, "untouch ID", error)) return false;
      if (!parseInt(w[1], id) || id < 0) return error = "'" + w[1] + "' is not a touch id", false;
      return input_->touch(int(id), false, 0, 0, error);
    }
    if (cmd == "key") {
      if (!needArgs(w, 1, 1, "key NAME", error)) return false;
      return input_->key(w[1], InputInjector::KeyAction::Tap, error);
    }
    if (cmd == "hold") {
      double s;
      if (!needArgs(w, 2, 2, "hold NAME SECONDS", error)) return false;
      const double most = double(kMaxFrames) * frameStep_;
      if (!parseFloat(w[2], s) || s < 0 || s > most)
        return error = "'" + printable(w[2], 40) + "' is not a number of seconds (0 to " +
                       fmt::format("{:g}", most) + ")",
               false;
      // The key goes down, the frames run, and the key goes up. If a quit or a stop cuts the
      // frames short, the release is still sent. When the time rounds to 0 frames, both happen
      // with no frame between them.
      if (!input_->key(w[1], InputInjector::KeyAction::Down, error)) return false;
      advanceFrames(std::lround(s / frameStep_));
      return input_->key(w[1], InputInjector::KeyAction::Up, error);
    }
    if (cmd == "pad") {
      if (!needArgs(w, 1, 2, "pad BUTTON|AXIS [VALUE]", error)) return false;
      // Stays empty when no value is given, so the injector can tell a missing value from 0.
      std::optional<float> value;
      if (w.size() > 2) {
        double v;
        if (!parseFloat(w[2], v) || v < -1 || v > 1)
          return error = "'" + printable(w[2], 40) + "' is not a pad value (-1 to 1)", false;
        value = float(v);
      }
      return input_->pad(w[1], value, error);
    }
    if (!needArgs(w, 1, 1, "tap \"OBJECT PATH\"", error)) return false;
    GameObject* element = world.findPath(w[1], true);  // hidden panels too
    if (!element) return error = "no object '" + w[1] + "'", false;
    return input_->tap(*element, error);
  }
  if (cmd == "pause" || cmd == "resume") {
    if (!needArgs(w, 0, 0, "pause | resume", error)) return false;
    // Through the input layer when there is one, so held input is let go and recordings hear it.
    if (auto* input = engine_.system<InputSystem>())
      input->injectPause(cmd == "pause");
    else
      engine_.setApplicationPaused(cmd == "pause");
    return true;
  }
  if (cmd == "call") {
    if (!needArgs(w, 3, 4, "call \"OBJECT PATH\" COMPONENT OPERATION [ARG]", error)) return false;
    GameObject* target = world.findPath(w[1], true);  // hidden panels too
    if (!target) return error = "no object '" + w[1] + "'", false;
    const TypeInfo* type = TypeRegistry::instance().find(w[2]);
    if (!type) return error = "no registered component type '" + w[2] + "'", false;
    // The component is looked up on this object by its registered type, so the type name must be
    // known before the object can be asked.
    Component* component = target->getComponent(*type);
    if (!component) return error = "object '" + w[1] + "' has no " + w[2], false;
    const OperationInfo* op = type->findOperation(w[3]);
    if (!op) return error = w[2] + " has no operation '" + w[3] + "'", false;
    Value arg = w.size() > 4 ? valueFromJson(argumentJson(w[4])) : Value{};
    // An empty Value stands for no argument, so an operation that takes one is refused before it
    // is called.
    if (op->arity == 1 && std::holds_alternative<std::monostate>(arg))
      return error = w[2] + "." + w[3] + " needs an argument", false;
    std::string problem;
    // The operation reports failure through problem, and the result is used only when that stays
    // empty.
    Value result = op->call(*component, arg, problem);
    if (!problem.empty()) return error = w[2] + "." + w[3] + ": " + problem, false;
    // An operation that returns nothing prints nothing. Otherwise one JSON line goes out, and endl
    // flushes it so a program reading the output gets it at once.
    if (!std::holds_alternative<std::monostate>(result))
      out_ << json{{"result", valueToJson(result)}}.dump(-1, ' ', false,
                                                         json::error_handler_t::replace)
           << std::endl;
    return true;
  }
  // Works like call, but on a registered static class, so no object or component is looked up and
  // the argument comes one word earlier.
  if (cmd == "call-static") {
    if (!needArgs(w, 2, 3, "call-static CLASS OPERATION [ARG]", error)) return false;
    const StaticClassInfo* info = TypeRegistry::instance().findStatics(w[1]);
    if (!info) return error = "no registered class '" + w[1] + "'", false;
    const StaticOperationInfo* op = info->findOperation(w[2]);
    if (!op) return error = w[1] + " has no static operation '" + w[2] + "'", false;
    Value arg = w.size() > 3 ? valueFromJson(argumentJson(w[3])) : Value{};
    if (op->arity == 1 && std::holds_alternative<std::monostate>(arg))
      return error = w[1] + "." + w[2] + " needs an argument", false;
    std::string problem;
    Value result = op->call(arg, problem);
    if (!problem.empty()) return error = w[1] + "." + w[2] + ": " + problem, false;
    if (!std::holds_alternative<std::monostate>(result))
      out_ << json{{"result", valueToJson(result)}}.dump(-1, ' ', false,
                                                         json::error_handler_t::replace)
           << std::endl;
    return true;
  }
  if (cmd == "dump") {
    if (!needArgs(w, 0, 1, "dump [PATH-PREFIX]", error)) return false;
    // The whole state is one line of JSON. Without a prefix an empty one is passed.
    out_ << dumpState(engine_, w.size() > 1 ? w[1] : "")
                .dump(-1, ' ', false, json::error_handler_t::replace)
         << std::endl;
    return true;
  }
  // The return value tells whether the word was a service command, and ok whether it succeeded.
  // Only a word that is not one falls through to the unknown command error.
  if (bool ok = false; runServiceCommand(w, ok, error)) return ok;
  error = "unknown command '" + cmd + "'";
  return false;
}

}  // namespace vt::app
