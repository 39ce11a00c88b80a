/*
 * Implements the recording sound bank and the set-up and tear-down shared by the slingshot tests.
 * The constructor points the global sound bank and analytics sink at members of the test, and the
 * destructor unhooks both before those members die, then resets the game's statics. In between,
 * tests move time on in fixed frames of 0.02 s and read back the sounds and events collected.
 */
#include "tests/game/sling/sling_fixture.h"

#include <algorithm>

#include "engine/store/store_access.h"
#include "engine/tween/tween_system.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/sling/ad_statics.h"
#include "src/sling/analytics.h"
#include "src/sling/bird.h"
#include "src/sling/camera_view.h"
#include "src/sling/game_manager.h"
#include "src/sling/pig.h"
#include "src/sling/register_types.h"

namespace vt::sling::testing {

void RecordingBank::play(std::string_view source) {
  // Pitch and volume are taken at this moment, so later changes do not alter sounds already
  // recorded.
  played.push_back({std::string(source), pitchOf(source), volumeOf(source)});
  // A source is listed as playing once, however often it is played.
  if (!isPlaying(source)) playing.emplace_back(source);
}
void RecordingBank::stop(std::string_view source) {
  std::erase(playing, std::string(source));
}
bool RecordingBank::isPlaying(std::string_view source) const {
  return std::find(playing.begin(), playing.end(), source) != playing.end();
}
void RecordingBank::setPitch(std::string_view source, float pitch) {
  pitch_.emplace_back(std::string(source), pitch);
}
void RecordingBank::setVolume(std::string_view source, float volume) {
  volume_.emplace_back(std::string(source), volume);
}
// Recorded at the time of the call; the delay is ignored.
void RecordingBank::playSource1Clip(int index, float) {
  played.push_back({"Source1Clip" + std::to_string(index), 1, 1});
}
int RecordingBank::count(std::string_view source) const {
  return int(std::count_if(played.begin(), played.end(),
                           [&](const PlayedSound& s) { return s.source == source; }));
}
float RecordingBank::pitchOf(std::string_view source) const {
  // Settings are appended, so searching from the back finds the latest one. A source that was
  // never set counts as 1.
  for (auto it = pitch_.rbegin(); it != pitch_.rend(); ++it)
    if (it->first == source) return it->second;
  return 1;
}
float RecordingBank::volumeOf(std::string_view source) const {
  for (auto it = volume_.rbegin(); it != volume_.rend(); ++it)
    if (it->first == source) return it->second;
  return 1;
}

SlingTest::SlingTest() {
  store_keys::slingSound.write(1);
  setSoundBank(&bank);
  setAnalyticsSink([this](const std::string& name, const std::string& key, int value) {
    events.push_back({name, key, value});
  });
}

SlingTest::~SlingTest() {
  setSoundBank(nullptr);
  setAnalyticsSink({});
  resetSlingStatics();
}

void SlingTest::tick(int frames) {
  for (int i = 0; i < frames; ++i) engine.tick(0.02);
}

void SlingTest::advance(float seconds) {
  // Rounds to the nearest whole frame, so 0.5 s becomes 25 frames even if the division comes out
  // slightly below 25.
  tick(int(seconds / 0.02f + 0.5f));
}

}  // namespace vt::sling::testing
