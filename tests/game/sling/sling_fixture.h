#pragma once
// The headless game (physics, input, tweens, every type and level scene) with a recording sound
// bank and an analytics capture, for the slingshot tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "src/sling/sling_sound.h"
#include "src/sling/sling_statics.h"

namespace vt::sling::testing {

struct PlayedSound {
  std::string source;
  float pitch = 1;
  float volume = 1;
};

class RecordingBank : public SoundBank {
 public:
  void play(std::string_view source) override;
  void stop(std::string_view source) override;
  bool isPlaying(std::string_view source) const override;
  void setPitch(std::string_view source, float pitch) override;
  void setVolume(std::string_view source, float volume) override;
  void playSource1Clip(int index, float delay) override;
  int count(std::string_view source) const;

  std::vector<PlayedSound> played;
  std::vector<std::string> playing;

 private:
  float pitchOf(std::string_view source) const;
  float volumeOf(std::string_view source) const;
  std::vector<std::pair<std::string, float>> pitch_, volume_;
};

struct SentEvent {
  std::string name, key;
  int value;
};

// Fresh static state, store and systems per test.
class SlingTest : public ::testing::Test {
 protected:
  SlingTest();
  ~SlingTest() override;

  void tick(int frames = 1);
  void advance(float seconds);
  PhysicsWorld& physics() { return game_.physics(); }
  InputSystem& input() { return game_.input(); }

 private:
  harness::HeadlessGame game_;

 protected:
  Engine& engine = game_.engine();
  RecordingBank bank;
  std::vector<SentEvent> events;
};

}  // namespace vt::sling::testing
