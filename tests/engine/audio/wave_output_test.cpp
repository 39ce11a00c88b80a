// Sound through the real OpenAL backend into OpenAL Soft's wave writer, read back from the
// file. OpenAL Soft reads its configuration once per process, so every case runs the device
// in a forked child with its own ALSOFT_CONF; this program's own process never touches OpenAL.

#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/audio/clip_analysis.h"
#include "engine/audio/open_audio_device.h"
#include "engine/audio/openal_device.h"
#include "engine/audio/wav_file.h"
#include "tests/engine/audio/temp_dir.h"
#include "tests/engine/audio/test_clips.h"

namespace vt::audio {
namespace {

using testing::TempDir;

// Runs `body` in a child process; returns "" on success, else what went wrong (the child's
// own message, or how it died).
std::string runInChild(const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "pipe() failed";
  const pid_t child = fork();
  if (child < 0) return "fork() failed";
  if (child == 0) {
    close(pipeEnds[0]);
    std::string failure;
    try {
      failure = body();
    } catch (const std::exception& error) {
      failure = std::string("exception: ") + error.what();
    }
    if (!failure.empty()) {
      [[maybe_unused]] const auto written = write(pipeEnds[1], failure.data(), failure.size());
    }
    close(pipeEnds[1]);
    _exit(failure.empty() ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, std::size_t(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "child died from signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0 && message.empty()) {
    return "child exited with " + std::to_string(WEXITSTATUS(status));
  }
  return message;
}

// Points OpenAL Soft at its wave writer, writing to `output`.
void useWaveWriter(const TempDir& dir, const std::filesystem::path& output) {
  const auto config = dir / "alsoft.conf";
  std::ofstream(config) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\n"
                        << "frequency=44100\n[wave]\nfile=" << output.string() << "\n";
  setenv("ALSOFT_CONF", config.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
}

struct Session {
  VoiceParams voice;
  float listenerGain = 1.0f;
};

// In the child: open the device, play a 1 s tone for about half a second of real time
// (updating as the frame loop would), then close the device so the file is finished.
std::string playThroughWaveWriter(const TempDir& dir, const std::filesystem::path& output,
                                  const Session& session) {
  useWaveWriter(dir, output);
  std::unique_ptr<OpenAlDevice> device;
  try {
    device = std::make_unique<OpenAlDevice>();
  } catch (const AudioDeviceError& error) {
    return std::string("OpenAL Soft could not open its wave writer on this machine: ") +
           error.what();
  }
  device->setListenerGain(session.listenerGain);
  const VoiceId voice = device->play(testing::sineClip(1.0, 440.0, 0.5f), session.voice);
  if (!device->isPlaying(voice)) return "the voice did not start";
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device->update(0.01);
  }
  if (!device->isPlaying(voice)) return "a 1 s voice ended within half a second";
  device.reset();
  return "";
}

// What the wave writer recorded; fails the test when there is no usable recording.
ClipStats recorded(const TempDir& dir, const Session& session) {
  const auto output = dir / "out.wav";
  const std::string failure =
      runInChild([&] { return playThroughWaveWriter(dir, output, session); });
  EXPECT_EQ(failure, "");
  if (!failure.empty()) return {};
  const ClipPtr recording = readWav(output);
  EXPECT_GE(recording->durationSeconds(), 0.3) << "the writer stopped early";
  return analyzeClip(*recording);
}

TEST(WaveOutput, PlayingVoiceIsRecorded) {
  TempDir dir;
  const ClipStats stats = recorded(dir, Session{{1.0f, 1.0f, false}, 1.0f});
  // The tone's RMS is 0.35; over the part of the file it covers, clearly above silence.
  EXPECT_GT(stats.rms, 0.05f);
  EXPECT_GT(stats.peak, 0.2f);
  EXPECT_NEAR(stats.spectralCentroidHz, 440.0, 150.0);
}

TEST(WaveOutput, PitchIsHeard) {
  TempDir dir;
  const ClipStats stats = recorded(dir, Session{{1.0f, 2.0f, true}, 1.0f});
  EXPECT_NEAR(stats.spectralCentroidHz, 880.0, 250.0);
}

TEST(WaveOutput, MutedVoiceIsSilent) {
  TempDir dir;
  const ClipStats stats = recorded(dir, Session{{0.0f, 1.0f, false}, 1.0f});
  EXPECT_LT(stats.peak, 1e-3f);
}

TEST(WaveOutput, ZeroListenerGainIsSilent) {
  TempDir dir;
  const ClipStats stats = recorded(dir, Session{{1.0f, 1.0f, false}, 0.0f});
  EXPECT_LT(stats.peak, 1e-3f);
}

TEST(WaveOutput, NoDeviceFallsBackToSilentAndSaysSo) {
  TempDir dir;
  const std::string failure = runInChild([&]() -> std::string {
    const auto config = dir / "alsoft.conf";
    std::ofstream(config) << "[general]\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    std::vector<std::string> lines;
    const auto device =
        openAudioDevice(false, [&](std::string_view line) { lines.emplace_back(line); });
    if (device->backendName() != "silent") return "expected the silent backend";
    if (lines.empty() || lines.back() != "no output device, running silent") {
      return "expected the fallback to be logged";
    }
    // And it still keeps time like the real thing.
    const VoiceId voice = device->play(testing::sineClip(0.1), {});
    device->update(0.2);
    return device->isPlaying(voice) ? "silent voice never ended" : "";
  });
  EXPECT_EQ(failure, "");
}

}  // namespace
}  // namespace vt::audio
