/*
 * Describes audio sources and the master volume to the type registry, binding each name to a
 * member or a small function.
 */
#include "engine/audio/register_types.h"

#include "engine/audio/components/audio_source.h"
#include "engine/audio/components/audio_system.h"
#include "engine/core/type_builder.h"

namespace vt {

void registerAudioTypes() {
  registerType<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& t) {
    // Fields are bound to the members themselves, so writing one skips the setters;
    // AudioSource::Update carries the value to the playing voice.
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music)
        .readOnly<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); });
    t.operation("Play", &AudioSource::play)
        .operation("PlayDelayed", &AudioSource::playDelayed)
        .operation("Stop", &AudioSource::stop);
  });
  registerStatics("AudioListener", [](StaticBuilder& s) {
    // Both directions go through AudioListener, so without an audio system a read gives 1 and a
    // write is ignored.
    s.property<float>(
        "volume", [] { return AudioListener::volume(); },
        [](const float& v) { AudioListener::setVolume(v); });
  });
}

}  // namespace vt
