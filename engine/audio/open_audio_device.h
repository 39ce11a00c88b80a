#pragma once
// Picks the backend the app runs with.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/audio_device.h"

namespace vt::audio {

// Receives one log line without the module prefix, e.g. "no output device, running silent".
using AudioLogSink = std::function<void(std::string_view message)>;

// headless → SilentDevice. Otherwise the OpenAL device; if it cannot be opened, logs why
// and then "no output device, running silent" (to `log`, or as "audio: ..." lines on stderr
// when `log` is empty) and returns a SilentDevice. Never returns null.
std::unique_ptr<AudioDevice> openAudioDevice(bool headless, const AudioLogSink& log = {});

}  // namespace vt::audio
