/*
 * Tries the real output device unless the run is headless, and turns a failure to open it into a
 * log message and a silent device, so start-up goes on without sound.
 */
#include "engine/audio/open_audio_device.h"

#include <cstdio>

#include "engine/audio/openal_device.h"
#include "engine/audio/silent_device.h"

namespace vt::audio {

std::unique_ptr<AudioDevice> openAudioDevice(bool headless, const AudioLogSink& log) {
  if (headless) return std::make_unique<SilentDevice>();
  try {
    return std::make_unique<OpenAlDevice>();
  } catch (const AudioDeviceError& error) {
    const auto emit = [&log](std::string_view message) {
      if (log) {
        log(message);
      } else {
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stderr, "audio: %.*s\n", int(message.size()), message.data());
      }
    };
    emit(error.what());
    emit("no output device, running silent");
    return std::make_unique<SilentDevice>();
  }
}

}  // namespace vt::audio
