#pragma once
// Timed sequences: C++20 coroutines owned by a component. A coroutine runs at once up to its
// first wait, then resumes in the frame's coroutine phase when its wait is over. Waits:
//   co_await WaitForSeconds{s};          game time (stops while timeScale is 0)
//   co_await WaitForSecondsRealtime{s};  real time
//   co_await NextFrame{};                the next frame
//   co_await EndOfFrame{};               after LateUpdate of this frame
//   co_await WaitUntil{predicate};       the first frame the predicate holds
//   co_await otherCoroutine();           runs a nested coroutine to its end
// A coroutine never resumes in the frame it waited in, except for EndOfFrame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ids.h"

namespace vt {

struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForSecondsRealtime {
  float seconds = 0;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};

struct CoroutineTask;

class Co {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct WaitAwaiter {
    CoroutineTask* task;
    int kind;
    double seconds;
    std::function<bool()> predicate;
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    CoroutineTask* task = nullptr;
    std::coroutine_handle<> parent;
    Co get_return_object() { return Co(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    WaitAwaiter await_transform(WaitForSeconds w) { return {task, 0, w.seconds, {}}; }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) { return {task, 1, w.seconds, {}}; }
    WaitAwaiter await_transform(NextFrame) { return {task, 2, 0, {}}; }
    WaitAwaiter await_transform(EndOfFrame) { return {task, 3, 0, {}}; }
    WaitAwaiter await_transform(WaitUntil w) { return {task, 4, 0, std::move(w.predicate)}; }
    Co&& await_transform(Co&& nested) { return std::move(nested); }
  };

  Co() = default;
  Co(Co&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Co& operator=(Co&& other) noexcept;
  Co(const Co&) = delete;
  Co& operator=(const Co&) = delete;
  ~Co();

  bool valid() const { return bool(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a coroutine runs it nested inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Co(Handle h) : handle_(h) {}
  Handle handle_;
};

// A started coroutine; stale handles are harmless.
struct CoroutineHandle {
  uint64_t id = 0;
  bool valid() const { return id != 0; }
};

// Waits are float seconds over a clock summed from float steps: a wait that is due "now" up to
// this much rounding counts as due, so 0.1 s at 50 fps ends on frame 5, not 6.
inline constexpr double kTimeEpsilon = 1e-5;

// The clock a scheduler reads; the engine passes its own.
struct SchedulerClock {
  double time = 0;      // game time
  double realTime = 0;  // unscaled time
  uint64_t frame = 0;
};

struct CoroutineTask {
  enum class Wait { Running, Seconds, Realtime, NextFrame, EndOfFrame, Until, Done };
  uint64_t id = 0;
  ComponentId owner;
  Co::Handle root;
  Co::Handle leaf;
  Wait wait = Wait::Running;
  double resumeAt = 0;
  uint64_t suspendedFrame = 0;
  std::function<bool()> until;
  bool cancelled = false;
  bool running = false;
  const SchedulerClock* clock = nullptr;
  std::exception_ptr error;  // what stopped it, handed to the scheduler's error handler
};

// Owns every running coroutine. Single-threaded; safe against starts and stops from inside
// coroutines.
class CoroutineScheduler {
 public:
  explicit CoroutineScheduler(const SchedulerClock& clock) : clock_(clock) {}
  // Hears each coroutine stopped by an exception, with its owner (the world's error guard).
  using ErrorHandler = std::function<void(ComponentId owner, std::exception_ptr error)>;
  void setErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }
  ~CoroutineScheduler();
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

  // Runs `co` up to its first wait. An empty coroutine yields an invalid handle.
  CoroutineHandle start(ComponentId owner, Co co);
  void stop(CoroutineHandle handle);
  void stopAll(ComponentId owner);
  bool isRunning(CoroutineHandle handle) const;
  size_t count() const;

  // The frame's coroutine phase: resumes every task whose wait is over.
  void resumeDue();
  // After LateUpdate: resumes tasks waiting for the end of the frame.
  void resumeEndOfFrame();

 private:
  void resume(CoroutineTask& task);
  void collect();
  const SchedulerClock& clock_;
  std::vector<std::unique_ptr<CoroutineTask>> tasks_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
  ErrorHandler onError_;
};

}  // namespace vt
