#pragma once
// Records a session into a replay file: every input event as it enters the engine's input
// queue (window, driver, monkey alike) and every state-changing driver command, each with the
// frame it arrived after; the end line carries the final stateHash.

#include <string>
#include <vector>

#include "app/replay_file.h"

namespace vt {
class Engine;
}

namespace vt::app {

// The header a run starting now would write: steps, screen, scene, the store as it stands.
ReplayHeader currentReplayHeader(Engine& engine, const std::string& scene, double frameStep,
                                 uint64_t seed, const std::string& ads);

class SessionRecorder {
 public:
  explicit SessionRecorder(Engine& engine) : engine_(engine) {}
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Opens the file and starts listening to the engine's input.
  bool start(const std::filesystem::path& file, const ReplayHeader& header, std::string& error);
  bool recording() const { return writer_.isOpen(); }
  void recordCommand(const std::vector<std::string>& words);
  // The end line with the state as it is now; stops listening.
  void finish();
  const std::filesystem::path& file() const { return writer_.file(); }

 private:
  void stopListening();
  Engine& engine_;
  ReplayWriter writer_;
};

}  // namespace vt::app
