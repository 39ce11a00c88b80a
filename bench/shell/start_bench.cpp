// Process start to the first hub frame drawn, as a player starts the game: the program is
// started afresh for every sample, with an empty data folder (a first start) or one kept from
// an earlier start, headless and, when a display is set, in a window. Each sample is timed from
// before the fork to the moment the program says its first frame is drawn; the program's own
// figure (--time-to-first-frame, which starts at the process start the kernel records) is
// reported beside it. Run it pinned to the cores it is meant for: taskset -c 0,1.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSamples = 12;

struct Sample {
  double outsideMs;  // fork to the line read
  double ownMs;      // what the program printed
};

fs::path scratchDir() {
  std::string pattern = (fs::temp_directory_path() / "vt-start-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// One start of the game for one frame; nothing when it did not print its figure.
std::optional<Sample> startOnce(bool window, const fs::path& dataDir, std::string& error) {
  // VT_START_BENCH_BINARY: another build of the game, to compare two back to back.
  const char* other = std::getenv("VT_START_BENCH_BINARY");
  std::vector<std::string> words = {other && *other ? other : VT_BENCH_GAME_BINARY,
                                    "--frames",
                                    "1",
                                    "--time-to-first-frame",
                                    "--data-dir",
                                    dataDir.string()};
  if (!window) words.push_back("--headless");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return error = "pipe failed", std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  Clock::time_point begin = Clock::now();
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return error = std::string("cannot start ") + argv[0], std::nullopt;
  }
  std::string text;
  std::optional<Sample> sample;
  char buffer[512];
  for (ssize_t n; !sample && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, size_t(n));
    double own = 0;
    if (size_t at = text.find("first frame drawn ");
        at != std::string::npos && text.find('\n', at) != std::string::npos &&
        std::sscanf(text.c_str() + at, "first frame drawn %lf ms after start", &own) == 1)
      sample = Sample{std::chrono::duration<double, std::milli>(Clock::now() - begin).count(), own};
  }
  while (read(out[0], buffer, sizeof buffer) > 0) {
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!sample)
    error = "the game printed no first-frame figure (exit status " +
            std::to_string(WEXITSTATUS(status)) + ")";
  return sample;
}

void report(benchmark::State& state, std::vector<double> values, const char* name) {
  std::sort(values.begin(), values.end());
  state.counters[std::string(name) + "_min_ms"] = values.front();
  state.counters[std::string(name) + "_median_ms"] = values[values.size() / 2];
  state.counters[std::string(name) + "_max_ms"] = values.back();
}

// arg 0: 1 for a window; arg 1: 1 for a data folder kept from an earlier start.
void BM_StartToFirstHubFrame(benchmark::State& state) {
  const bool window = state.range(0) != 0, kept = state.range(1) != 0;
  if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (set DISPLAY, for example to an Xvfb server)");
    return;
  }
  std::vector<double> outside, own;
  std::string error;
  fs::path keptDir = scratchDir();
  if (kept && !startOnce(window, keptDir, error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    for (int i = 0; i < kSamples && error.empty(); ++i) {
      fs::path dir = kept ? keptDir : scratchDir();
      if (std::optional<Sample> s = startOnce(window, dir, error)) {
        outside.push_back(s->outsideMs);
        own.push_back(s->ownMs);
      }
      if (!kept) fs::remove_all(dir);
    }
  }
  fs::remove_all(keptDir);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  report(state, outside, "fork_to_frame");
  report(state, own, "own");
  state.counters["samples"] = double(outside.size());
}
BENCHMARK(BM_StartToFirstHubFrame)
    ->ArgNames({"window", "kept"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
