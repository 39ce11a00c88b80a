/*
 * Turns a recorded session into JSON Lines and back. ReplayWriter::open writes the header line,
 * write adds one line per event, and finish adds the end line and closes the file; readReplay
 * takes the lines in that same order, checks the fields and fills a Replay. The field readers
 * throw LineError at the first bad value, and readReplay turns it into a message with file and
 * line number. Writing and reading each have their own switch over the input kinds, so a field
 * renamed in one must be renamed in the other.
 */
#include "app/replay_file.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/printable.h"
#include "engine/input/gamepad.h"

namespace vt::app {

using nlohmann::json;

namespace {

// Written by open and demanded by readHeader, so another value here makes existing recordings
// unreadable.
constexpr const char* kFormatName = "veltrane-replay";

// Key names in the order of KeyCode.
constexpr std::array kKeyNames = {"None",        "Escape",
                                  "Space",       "Return",
                                  "Backspace",   "Tab",
                                  "LeftArrow",   "RightArrow",
                                  "UpArrow",     "DownArrow",
                                  "A",           "B",
                                  "C",           "D",
                                  "E",           "F",
                                  "G",           "H",
                                  "I",           "J",
                                  "K",           "L",
                                  "M",           "N",
                                  "O",           "P",
                                  "Q",           "R",
                                  "S",           "T",
                                  "U",           "V",
                                  "W",           "X",
                                  "Y",           "Z",
                                  "0",           "1",
                                  "2",           "3",
                                  "4",           "5",
                                  "6",           "7",
                                  "8",           "9",
                                  "F1",          "F2",
                                  "F3",          "F4",
                                  "F5",          "F6",
                                  "F7",          "F8",
                                  "F9",          "F10",
                                  "F11",         "F12",
                                  "LeftShift",   "RightShift",
                                  "LeftControl", "RightControl",
                                  "LeftAlt",     "RightAlt",
                                  "Other"};
// This compares the count only, not the order. A name's index is its KeyCode value, used by
// eventJson to write and by keyFromName to read, so a new name must go at the position of its
// code.
static_assert(kKeyNames.size() == size_t(kKeyCount), "a new KeyCode needs its name here");

// The search starts at 1, so "None" gives nullopt just like an unknown name. "Escape" is found at
// index 1 and becomes KeyCode(1).
std::optional<KeyCode> keyFromName(std::string_view name) {
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (name == kKeyNames[i]) return KeyCode(i);
  return std::nullopt;
}

// Each input kind's name in the file. A new kind adds its row here and its fields below.
struct KindName {
  InputEvent::Kind kind;
  const char* name;
};
// Searched by kind when writing and by name when reading, so no kind and no name may appear twice.
constexpr KindName kKindNames[] = {{InputEvent::Kind::PointerDown, "pointer-down"},
                                   {InputEvent::Kind::PointerMove, "pointer-move"},
                                   {InputEvent::Kind::PointerUp, "pointer-up"},
                                   {InputEvent::Kind::TouchDown, "touch-down"},
                                   {InputEvent::Kind::TouchMove, "touch-move"},
                                   {InputEvent::Kind::TouchUp, "touch-up"},
                                   {InputEvent::Kind::TouchCancel, "touch-cancel"},
                                   {InputEvent::Kind::KeyDown, "key-down"},
                                   {InputEvent::Kind::KeyUp, "key-up"},
                                   {InputEvent::Kind::AppPause, "app-pause"},
                                   {InputEvent::Kind::AppResume, "app-resume"},
                                   {InputEvent::Kind::PadButtonDown, "pad-down"},
                                   {InputEvent::Kind::PadButtonUp, "pad-up"},
                                   {InputEvent::Kind::PadAxis, "pad-axis"}};

const char* kindName(InputEvent::Kind kind) {
  for (const KindName& k : kKindNames)
    if (k.kind == kind) return k.name;
  // No row carries this name, so readEvent refuses a line that has it.
  return "unknown";
}

// Gives an object with a single key that names the type of the value; readStoreValue chooses by
// that key. The double braces matter: nlohmann turns a list of pairs that start with a string into
// an object, here {"int": N}.
json storeJson(const StoreValue& v) {
  switch (v.kind) {
    case StoreValue::Kind::Int:
      return {{"int", v.intValue}};
    case StoreValue::Kind::String:
      // JSON text has to be UTF-8, and dumpLine would swap bad bytes for replacement characters,
      // so other strings take the hex form below instead of losing data.
      if (isValidUtf8(v.stringValue)) return {{"string", v.stringValue}};
      {
        // An older save may hold any bytes: kept exactly, as hex.
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex;
        // The unsigned type keeps the table index in range: where char is signed, a byte such as
        // 0xE9 would be negative and so would its shifted value. As unsigned, 0xE9 gives 14 and 9,
        // written as "e9".
        for (unsigned char ch : v.stringValue) {
          hex += digits[ch >> 4];
          hex += digits[ch & 15];
        }
        return {{"bytes", hex}};
      }
    case StoreValue::Kind::IntArray:
      return {{"intarray", v.arrayValue}};
  }
  // Reached when the kind matches no case; readStoreValue refuses null because it is not an
  // object.
  return nullptr;
}

// Writes the frame and the kind, then only the fields that this kind uses. A command carries its
// words and none of the input fields.
json eventJson(const ReplayEvent& e) {
  json j;
  j["frame"] = e.frame;
  if (e.kind == ReplayEvent::Kind::Command) {
    j["kind"] = "command";
    j["words"] = e.words;
    return j;
  }
  const InputEvent& in = e.input;
  j["kind"] = kindName(in.kind);
  using K = InputEvent::Kind;
  switch (in.kind) {
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
      j["button"] = in.button;
      j["x"] = in.position.x;
      j["y"] = in.position.y;
      break;
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
    case K::TouchCancel:
      j["finger"] = in.finger;
      j["x"] = in.position.x;
      j["y"] = in.position.y;
      break;
    case K::KeyDown:
    case K::KeyUp:
      // The bound keeps a code outside the table from reading past its end.
      j["key"] = size_t(in.key) < kKeyNames.size() ? kKeyNames[size_t(in.key)] : "None";
      break;
    case K::PadButtonDown:
    case K::PadButtonUp:
      j["button"] =
          in.button >= 0 && in.button < kPadButtonCount ? padButtonName(PadButton(in.button)) : "a";
      break;
    case K::PadAxis:
      // An axis event keeps its axis number in the button field, and readEvent puts it back there.
      // The range is checked before the cast to PadAxis.
      j["axis"] =
          in.button >= 0 && in.button < kPadAxisCount ? padAxisName(PadAxis(in.button)) : "leftx";
      j["value"] = in.value;
      break;
    case K::AppPause:
    case K::AppResume:
      break;
  }
  return j;
}

// An indent of -1 puts everything on one line, and line breaks inside strings are escaped, so one
// value is exactly one line for getline. With the replace handler, invalid UTF-8 becomes a
// replacement character where the default would throw.
std::string dumpLine(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Field readers: each throws a message naming the field.
struct LineError {
  std::string message;
};

// The reference points into j, so it is good only as long as j lives.
const json& field(const json& j, const char* name) {
  if (!j.is_object() || !j.contains(name)) throw LineError{std::string("missing \"") + name + "\""};
  return j.at(name);
}

// Both bounds are inclusive. Whole numbers and fractions are both accepted, so callers that need
// an integer cast the result themselves.
double number(const json& j, const char* name, double lo, double hi) {
  const json& v = field(j, name);
  if (!v.is_number()) throw LineError{std::string("\"") + name + "\" is not a number"};
  double d = v.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi)
    throw LineError{std::string("\"") + name + "\" is out of range (" + fmt::format("{:g}", lo) +
                    " to " + fmt::format("{:g}", hi) + ")"};
  return d;
}

// The parser marks only whole numbers without a minus sign as unsigned, so -1 and 5.0 are both
// refused. The value never passes through a double, which keeps large 64-bit seeds exact.
uint64_t count(const json& j, const char* name) {
  const json& v = field(j, name);
  if (!v.is_number_unsigned())
    throw LineError{std::string("\"") + name + "\" is not a whole number of at least 0"};
  return v.get<uint64_t>();
}

std::string text(const json& j, const char* name) {
  const json& v = field(j, name);
  if (!v.is_string()) throw LineError{std::string("\"") + name + "\" is not a text"};
  return v.get<std::string>();
}

// The reverse of storeJson. The object must have exactly one key; the key and the type of its
// value together choose the branch, and a pair that fits none of them ends in the last error.
StoreValue readStoreValue(const std::string& key, const json& j) {
  StoreValue v;
  if (!j.is_object() || j.size() != 1)
    throw LineError{"store \"" + printable(key, 40) +
                    "\": expected one of {\"int\": N}, {\"string\": S}, {\"bytes\": HEX}, "
                    "{\"intarray\": [...]}"};
  const std::string kind = j.begin().key();
  const json& value = j.begin().value();
  if (kind == "int" && value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
      value.get<int64_t>() <= INT32_MAX) {
    v.kind = StoreValue::Kind::Int;
    v.intValue = value.get<int>();
  } else if (kind == "string" && value.is_string()) {
    v.kind = StoreValue::Kind::String;
    v.stringValue = value.get<std::string>();
  } else if (kind == "bytes" && value.is_string() && value.get<std::string>().size() % 2 == 0) {
    // Bytes come back as an ordinary String value, as they were before storeJson wrote them. Two
    // digits make one byte: "e9" gives 14 * 16 + 9 = 233. A text of odd length does not enter this
    // branch, so hex[i + 1] always exists.
    v.kind = StoreValue::Kind::String;
    const std::string hex = value.get<std::string>();
    for (size_t i = 0; i < hex.size(); i += 2) {
      auto digit = [&](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        throw LineError{"store \"" + printable(key, 40) + "\": bytes are not lowercase hex"};
      };
      v.stringValue += char(digit(hex[i]) * 16 + digit(hex[i + 1]));
    }
  } else if (kind == "intarray" && value.is_array()) {
    v.kind = StoreValue::Kind::IntArray;
    for (const json& n : value) {
      if (!n.is_number_integer() || n.get<int64_t>() < INT32_MIN || n.get<int64_t>() > INT32_MAX)
        throw LineError{"store \"" + printable(key, 40) +
                        "\": an array value is not a 32-bit integer"};
      v.arrayValue.push_back(n.get<int>());
    }
  } else {
    // A known kind gets here too when its value has the wrong type, such as {"int": "5"}.
    throw LineError{"store \"" + printable(key, 40) + "\": bad " + kind + " value"};
  }
  return v;
}

// Fills h field by field, so a throw partway leaves it partly set.
void readHeader(const json& j, ReplayHeader& h) {
  // The object check must come first, since value() throws on anything else. A "format" that is
  // not a text makes value() throw nlohmann's own error, which readReplay catches as a
  // std::exception.
  if (!j.is_object() || j.value("format", "") != kFormatName)
    throw LineError{"not a replay file (the first line must be a header with \"format\": \"" +
                    std::string(kFormatName) + "\")"};
  // Checked before the remaining fields, so a file of another version is reported as such and not
  // as one with a missing field.
  uint64_t version = count(j, "version");
  if (version != uint64_t(kReplayFormatVersion))
    throw LineError{"replay format version " + std::to_string(version) +
                    " is not supported (this build reads version " +
                    std::to_string(kReplayFormatVersion) + ")"};
  h.seed = count(j, "seed");
  h.frameStep = number(j, "frameStep", 1e-4, 1);
  h.physicsStep = number(j, "physicsStep", 1e-4, 1);
  // The range is checked before the cast, so the value fits an int; the cast drops a fraction, and
  // 1280.9 becomes 1280.
  h.width = int(number(j, "width", 16, 16384));
  h.height = int(number(j, "height", 16, 16384));
  h.scene = text(j, "scene");
  if (h.scene.empty()) throw LineError{"\"scene\" is empty"};
  // A missing language and a null one both leave the field unset. The writer puts null when there
  // is none.
  if (j.contains("language") && !j.at("language").is_null()) h.language = text(j, "language");
  h.ads = text(j, "ads");
  if (h.ads != "house" && h.ads != "none" && h.ads != "test")
    throw LineError{"\"ads\" must be house, none or test"};
  h.serviceClock = number(j, "serviceClock", 0, 1e11);
  // The block may be absent, and then the defaults of PlayerPreferences stand. Once present, it
  // must hold all four fields.
  if (j.contains("preferences")) {
    const json& p = field(j, "preferences");
    auto flag = [&](const char* name) {
      const json& v = field(p, name);
      if (!v.is_boolean())
        throw LineError{std::string("preferences \"") + name + "\" is not true or false"};
      return v.get<bool>();
    };
    h.preferences.soundVolume = float(number(p, "soundVolume", 0, 1));
    h.preferences.music = flag("music");
    h.preferences.fullscreen = flag("fullscreen");
    h.preferences.reduceMotion = flag("reduceMotion");
  }
  // Required even when there is nothing to keep: an empty store is written as {}.
  const json& store = field(j, "store");
  if (!store.is_object()) throw LineError{"\"store\" is not an object"};
  for (const auto& [key, value] : store.items()) h.store[key] = readStoreValue(key, value);
}

ReplayEvent readEvent(const json& j) {
  ReplayEvent e;
  e.frame = count(j, "frame");
  std::string kind = text(j, "kind");
  if (kind == "command") {
    e.kind = ReplayEvent::Kind::Command;
    const json& words = field(j, "words");
    // The first word is the command name, so an empty list would name no command.
    if (!words.is_array() || words.empty())
      throw LineError{"\"words\" must be a list of at least one text"};
    for (const json& w : words) {
      if (!w.is_string()) throw LineError{"\"words\" must hold texts only"};
      e.words.push_back(w.get<std::string>());
    }
    return e;
  }
  const KindName* found = nullptr;
  for (const KindName& k : kKindNames)
    if (kind == k.name) found = &k;
  if (!found) throw LineError{"unknown event kind '" + printable(kind, 40) + "'"};
  InputEvent& in = e.input;
  in.kind = found->kind;
  using K = InputEvent::Kind;
  switch (in.kind) {
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
      in.button = int(number(j, "button", 0, 2));
      in.position = {float(number(j, "x", -1e6, 1e6)), float(number(j, "y", -1e6, 1e6))};
      break;
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
    case K::TouchCancel:
      // The upper bound of 1e9 is below the largest 32-bit int (2147483647), so the cast cannot
      // overflow.
      in.finger = int(number(j, "finger", 0, 1e9));
      in.position = {float(number(j, "x", -1e6, 1e6)), float(number(j, "y", -1e6, 1e6))};
      break;
    case K::KeyDown:
    case K::KeyUp: {
      std::string name = text(j, "key");
      auto key = keyFromName(name);
      if (!key) throw LineError{"unknown key '" + printable(name, 40) + "'"};
      in.key = *key;
      break;
    }
    case K::PadButtonDown:
    case K::PadButtonUp: {
      std::string name = text(j, "button");
      auto button = padButtonFromName(name);
      if (!button) throw LineError{"unknown pad button '" + printable(name, 40) + "'"};
      in.button = int(*button);
      break;
    }
    case K::PadAxis: {
      std::string name = text(j, "axis");
      auto axis = padAxisFromName(name);
      if (!axis) throw LineError{"unknown pad axis '" + printable(name, 40) + "'"};
      // The axis goes into the button field, where eventJson looks for it.
      in.button = int(*axis);
      in.value = float(number(j, "value", -1, 1));
      break;
    }
    case K::AppPause:
    case K::AppResume:
      break;
  }
  return e;
}

}  // namespace

// Clears out first and fills it line by line, so after a false return it may hold the part read
// before the bad line. Use it only when the result is true.
bool readReplay(const std::filesystem::path& file, Replay& out, std::string& error) {
  out = Replay{};
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::string line;
  size_t number = 0;
  bool haveHeader = false, ended = false;
  try {
    while (std::getline(in, line)) {
      ++number;
      // Blank lines still count, so error messages give the true line number. The "\r" is what
      // getline leaves of an empty line with Windows line ends.
      if (line.empty() || line == "\r") continue;
      // Tested after the blank line check, so empty lines at the end of the file are accepted.
      if (ended) throw LineError{"nothing may follow the end line"};
      // With exceptions off, a syntax error gives a discarded value instead of a throw.
      json j = json::parse(line, nullptr, false);
      if (j.is_discarded()) throw LineError{"not a JSON line"};
      if (!haveHeader) {
        readHeader(j, out.header);
        haveHeader = true;
        continue;
      }
      // The presence of the key makes this the end line; its value is not looked at.
      if (j.is_object() && j.contains("end")) {
        out.frames = count(j, "frames");
        out.stateHash = text(j, "stateHash");
        if (out.stateHash.size() != 16 ||
            out.stateHash.find_first_not_of("0123456789abcdef") != std::string::npos)
          throw LineError{"\"stateHash\" must be 16 lowercase hex digits"};
        // Equal frames are fine: with the last event at frame 120, a count of 120 passes and 119
        // is refused.
        if (!out.events.empty() && out.events.back().frame > out.frames)
          throw LineError{"the end comes before the last event's frame"};
        ended = true;
        continue;
      }
      ReplayEvent e = readEvent(j);
      // Events may share a frame and then keep their order in the file; only a step back is
      // refused.
      if (!out.events.empty() && e.frame < out.events.back().frame)
        throw LineError{"frame " + std::to_string(e.frame) + " comes after frame " +
                        std::to_string(out.events.back().frame)};
      out.events.push_back(std::move(e));
    }
  } catch (const LineError& e) {
    error = file.string() + ":" + std::to_string(number) + ": " + e.message;
    // LineError does not derive from std::exception, so each needs its own handler; the other one
    // takes errors thrown by the JSON library.
    return false;
  } catch (const std::exception& e) {
    error = file.string() + ":" + std::to_string(number) + ": " + e.what();
    return false;
  }
  // A file of blank lines only ends up here as well.
  if (!haveHeader) {
    error = file.string() + ":1: the file is empty (no header)";
    return false;
  }
  out.complete = ended;
  // Without an end line the frame of the last event is the best known length, and stateHash stays
  // empty.
  if (!ended) out.frames = out.events.empty() ? 0 : out.events.back().frame;
  return true;
}

// An existing file is emptied at once. The header goes out before any event because readReplay
// takes the first non-blank line as the header.
bool ReplayWriter::open(const std::filesystem::path& file, const ReplayHeader& h,
                        std::string& error) {
  file_ = file;
  out_.open(file, std::ios::trunc);
  if (!out_) {
    error = file.string() + ": cannot be written";
    return false;
  }
  json j;
  j["format"] = kFormatName;
  j["version"] = kReplayFormatVersion;
  j["seed"] = h.seed;
  j["frameStep"] = h.frameStep;
  j["physicsStep"] = h.physicsStep;
  j["width"] = h.width;
  j["height"] = h.height;
  j["scene"] = h.scene;
  // Both sides must be json for the conditional to have one type; null stands for no language.
  j["language"] = h.language ? json(*h.language) : json(nullptr);
  j["ads"] = h.ads;
  j["serviceClock"] = h.serviceClock;
  j["preferences"] = {{"soundVolume", h.preferences.soundVolume},
                      {"music", h.preferences.music},
                      {"fullscreen", h.preferences.fullscreen},
                      {"reduceMotion", h.preferences.reduceMotion}};
  json store = json::object();
  // A key has no hex form as values do, so it goes through escapeInvalidUtf8 before dumpLine sees
  // it.
  for (const auto& [key, value] : h.store) store[escapeInvalidUtf8(key)] = storeJson(value);
  j["store"] = std::move(store);
  out_ << dumpLine(j) << '\n' << std::flush;
  return bool(out_);
}

// Does nothing before open or after finish, so callers need not check isOpen first. Input and
// commands both count in events_; the header and the end line do not.
void ReplayWriter::write(const ReplayEvent& event) {
  if (!out_.is_open()) return;
  out_ << dumpLine(eventJson(event)) << '\n' << std::flush;
  ++events_;
}

void ReplayWriter::finish(uint64_t frames, const std::string& stateHash) {
  if (!out_.is_open()) return;
  out_ << dumpLine(json{{"end", true}, {"frames", frames}, {"stateHash", stateHash}}) << '\n';
  // Closing also flushes the end line. From here on isOpen is false, so later calls to write or
  // finish have no effect.
  out_.close();
}

}  // namespace vt::app
