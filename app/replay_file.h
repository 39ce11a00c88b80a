#pragma once
// Replay files: a recorded session as JSON Lines (docs/replay-format.md). The first line is
// the header (format version, seed, frame and physics steps, screen, first scene, language,
// backends, service clock and the starting store), then one line per input event or script
// command with the frame it arrived after, then the end line with the frame count and the
// final stateHash. Written as the session goes, so a killed run keeps what it played.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/preferences.h"
#include "engine/input/input_event.h"
#include "engine/store/store_value.h"

namespace vt::app {

inline constexpr int kReplayFormatVersion = 1;

struct ReplayHeader {
  uint64_t seed = 0;
  double frameStep = 1.0 / 60.0;  // game time per frame
  double physicsStep = 0.02;      // the fixed step
  int width = 1280, height = 720;
  std::string scene;
  std::optional<std::string> language;
  std::string ads = "none";
  double serviceClock = 0;  // the manual service clock at the start (seconds since the epoch)
  std::map<std::string, StoreValue> store;
  PlayerPreferences preferences;  // the player's choices the run started with
};

struct ReplayEvent {
  enum class Kind { Input, Command };
  uint64_t frame = 0;  // frames finished when it arrived; it acts in the next one
  Kind kind = Kind::Input;
  InputEvent input;                // Kind::Input
  std::vector<std::string> words;  // Kind::Command: a driver command
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayEvent> events;  // frames never decrease
  uint64_t frames = 0;              // frames run in all
  std::string stateHash;            // at the end
  // False for a recording cut short (a crash): it has no end line, so no frame count or hash.
  bool complete = false;
};

// Reads and checks a whole file; false with "FILE:LINE: message".
bool readReplay(const std::filesystem::path& file, Replay& out, std::string& error);

// Writes one file line by line (each line flushed, so a crash leaves a readable start).
class ReplayWriter {
 public:
  bool open(const std::filesystem::path& file, const ReplayHeader& header, std::string& error);
  bool isOpen() const { return out_.is_open(); }
  void write(const ReplayEvent& event);
  // The end line; closes the file.
  void finish(uint64_t frames, const std::string& stateHash);
  const std::filesystem::path& file() const { return file_; }
  uint64_t eventsWritten() const { return events_; }

 private:
  std::ofstream out_;
  std::filesystem::path file_;
  uint64_t events_ = 0;
};

}  // namespace vt::app
