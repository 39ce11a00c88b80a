/*
 * Feeds engine input and driver commands into one replay writer, each stamped with the engine's
 * frame count at that moment. start() opens the file and then hooks an observer into the input
 * system; recordCommand() writes through the same writer; finish() unhooks the observer and writes
 * the end line.
 */
#include "app/session_recorder.h"

#include "app/state_hash.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/screen.h"
#include "engine/services/device_language.h"
#include "engine/services/service_clock.h"
#include "engine/store/store_access.h"

namespace vt::app {

ReplayHeader currentReplayHeader(Engine& engine, const std::string& scene, double frameStep,
                                 uint64_t seed, const std::string& ads) {
  ReplayHeader h;
  h.seed = seed;
  h.frameStep = frameStep;
  h.physicsStep = engine.time().fixedDeltaTime;
  h.width = Screen::width();
  h.height = Screen::height();
  h.scene = scene;
  // The language the run plays in, whether asked for or the device's.
  if (auto lang = languageOverride()) {
    h.language = *lang;
  } else {
    DeviceLocale locale = deviceLocale();
    // Language "en" with country "GB" gives "en-GB"; without a country it is plain "en".
    h.language = locale.country.empty() ? locale.language : locale.language + "-" + locale.country;
  }
  h.ads = ads;
  // Clock, store and preferences are read at this call, so take the header before the session
  // changes them.
  h.serviceClock = ServiceClock::now();
  h.store = store().entries();
  h.preferences = Preferences::get();
  return h;
}

// The observer holds a pointer to this recorder and must not outlive it, and the engine must still
// exist here. finish() is not called, so call it first to get the end line.
SessionRecorder::~SessionRecorder() {
  stopListening();
}

bool SessionRecorder::start(const std::filesystem::path& file, const ReplayHeader& header,
                            std::string& error) {
  if (!writer_.open(file, header, error)) return false;
  // Reached once the file is open. Without an input system start() still succeeds, and the
  // recording holds just commands.
  if (auto* input = engine_.system<InputSystem>())
    input->setObserver([this](const InputEvent& e) {
      writer_.write(ReplayEvent{engine_.time().frameCount, ReplayEvent::Kind::Input, e, {}});
    });
  return true;
}

void SessionRecorder::recordCommand(const std::vector<std::string>& words) {
  writer_.write(ReplayEvent{engine_.time().frameCount, ReplayEvent::Kind::Command, {}, words});
}

void SessionRecorder::stopListening() {
  if (auto* input = engine_.system<InputSystem>()) input->setObserver({});
}

void SessionRecorder::finish() {
  // Listening stops first, so no input event can follow the end line.
  stopListening();
  writer_.finish(engine_.time().frameCount, stateHash(engine_));
}

}  // namespace vt::app
