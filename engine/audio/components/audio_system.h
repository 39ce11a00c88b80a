#pragma once
// The audio device as part of the frame: it owns the device and the named clips, advances the
// device once per frame, and holds every voice while the app is in the background.
//
// The synthesised clips make their samples on first use. With a device that plays (not the
// silent one) they are all made at once on helper threads in the background, from the sound
// cache when there is one, so start-up does not wait for them and a first play rarely does.

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/clip.h"
#include "engine/core/engine_system.h"

namespace vt {

class AudioSystem final : public EngineSystem {
 public:
  // Takes the device (silent or OpenAL) and starts with the synthesised clip set, kept in
  // `soundCache` (a folder; empty: none) between runs.
  explicit AudioSystem(std::unique_ptr<audio::AudioDevice> device,
                       const std::filesystem::path& soundCache = {});
  ~AudioSystem() override;

  // The system of the current engine; null when the app runs without audio.
  static AudioSystem* current();

  audio::AudioDevice& device() { return *device_; }
  // A clip by name; null (logged once per name) when there is none.
  audio::ClipPtr clip(const std::string& name);
  void addClip(audio::ClipPtr clip);
  // Adds the names scenes use for clips, from a JSON object {"Name": "existing clip"}; false
  // with `error` naming the file and the entry when it cannot be used.
  bool loadClipNames(const std::filesystem::path& file, std::string& error);
  const std::map<std::string, audio::ClipPtr>& clips() const { return clips_; }

  void onFrameEnd(Engine& engine) override;
  // The games' master volume (AudioListener); the device hears it times the player's volume.
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float volume);
  void onApplicationPause(Engine&, bool paused) override { device_->pauseAll(paused); }
  void onQuit(Engine&) override { device_->stopAll(); }

 private:
  void makeSamplesInBackground();

  bool readClipNames(const std::filesystem::path& file, std::string& error);
  std::unique_ptr<audio::AudioDevice> device_;
  std::map<std::string, audio::ClipPtr> clips_;
  std::map<std::string, bool> reportedMissing_;
  void applyListenerGain();
  float listenerVolume_ = 1;
  int makeBankAfterFrames_ = -1;  // frames to end before the bank is made; -1: never
  std::atomic<bool> stopMaking_{false};
  std::thread maker_;
};

// The master volume over every sound, 0..1.
class AudioListener {
 public:
  static float volume();
  static void setVolume(float volume);
};

}  // namespace vt
