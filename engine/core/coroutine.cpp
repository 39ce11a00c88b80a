/*
 * Runs each coroutine as a task whose root is the outermost frame and whose leaf is the innermost
 * one, the frame to resume. Awaiting a wait type records the condition in the task, and the
 * scheduler's two passes test that record and resume the leaf. Awaiting another Co moves the leaf
 * down to it, and its end moves the leaf back up. Cancelled and finished tasks stay listed until
 * collect() runs with no coroutine on the stack.
 */
#include "engine/core/coroutine.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace vt {

Co& Co::operator=(Co&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Co::~Co() {
  if (handle_) handle_.destroy();
}

// Returning the nested handle starts it at once within the same resume. It must get the task
// pointer before its body runs, since its own waits copy that pointer when they are created.
std::coroutine_handle<> Co::await_suspend(Handle parent) noexcept {
  auto& p = handle_.promise();
  p.parent = parent;
  p.task = parent.promise().task;
  if (p.task) p.task->leaf = handle_;
  return handle_;
}

std::coroutine_handle<> Co::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.task && p.task->cancelled) return std::noop_coroutine();  // stopped: no parent resumes
  if (p.parent) {
    // The leaf has to point at the parent again before it continues, or its next wait would later
    // resume the finished child.
    if (p.task) p.task->leaf = Handle::from_address(p.parent.address());
    return p.parent;
  }
  if (p.task) p.task->wait = CoroutineTask::Wait::Done;
  return std::noop_coroutine();
}

// Setting cancelled makes the final awaiter skip the parent, so an exception in a nested coroutine
// ends the whole task and cannot be caught by the coroutine awaiting it.
void Co::promise_type::unhandled_exception() noexcept {
  if (!task) {
    logError("coroutine", "an unstarted coroutine threw");
    return;
  }
  task->cancelled = true;
  if (!task->error) task->error = std::current_exception();
}

void Co::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  if (!task) return;
  using W = CoroutineTask::Wait;
  // resumeDue() skips tasks whose suspendedFrame is the current frame, which is what holds even a
  // zero-second wait until the next one.
  task->suspendedFrame = task->clock->frame;
  task->until = {};
  switch (kind) {
    case 0:
      task->wait = W::Seconds;
      // The deadline is absolute: waiting 0.5 s at game time 2.0 gives 2.5.
      task->resumeAt = task->clock->time + seconds;
      break;
    case 1:
      task->wait = W::Realtime;
      task->resumeAt = task->clock->realTime + seconds;
      break;
    case 2:
      task->wait = W::NextFrame;
      break;
    case 3:
      task->wait = W::EndOfFrame;
      break;
    default:
      task->wait = W::Until;
      task->until = std::move(predicate);
      break;
  }
}

CoroutineScheduler::~CoroutineScheduler() {
  for (auto& t : tasks_)
    if (t->root) t->root.destroy();
}

CoroutineHandle CoroutineScheduler::start(ComponentId owner, Co co) {
  if (!co.valid()) return {};
  auto task = std::make_unique<CoroutineTask>();
  task->id = nextId_++;
  task->owner = owner;
  task->root = co.release();
  task->leaf = task->root;
  task->clock = &clock_;
  // The task is linked to the promise and listed before the first resume, so that first stretch
  // can record waits and the task can be found by stop() from inside it.
  task->root.promise().task = task.get();
  CoroutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  // Copied out because collect() frees the task if it already finished.
  uint64_t id = ref.id;
  resume(ref);  // `ref` stays valid: tasks are only freed by collect() at depth 0
  collect();
  return {id};
}

// depth_ counts resumes on the stack, since a coroutine may start another one; collect() frees
// nothing until it is back to 0.
void CoroutineScheduler::resume(CoroutineTask& task) {
  task.wait = CoroutineTask::Wait::Running;
  task.running = true;
  ++depth_;
  task.leaf.resume();
  --depth_;
  task.running = false;
  if (task.error) {
    std::exception_ptr error = std::exchange(task.error, nullptr);
    if (onError_)
      onError_(task.owner, error);
    else
      logError("coroutine", "stopped by an exception");
  }
}

// A coroutine that stops itself runs on to its next suspension, but isRunning() is false for it
// from here on.
void CoroutineScheduler::stop(CoroutineHandle handle) {
  for (auto& t : tasks_)
    if (t->id == handle.id) t->cancelled = true;
  collect();
}

void CoroutineScheduler::stopAll(ComponentId owner) {
  for (auto& t : tasks_)
    if (t->owner == owner) t->cancelled = true;
  collect();
}

bool CoroutineScheduler::isRunning(CoroutineHandle handle) const {
  for (auto& t : tasks_)
    if (t->id == handle.id) return !t->cancelled && t->wait != CoroutineTask::Wait::Done;
  return false;
}

size_t CoroutineScheduler::count() const {
  return size_t(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) {
    return !t->cancelled && t->wait != CoroutineTask::Wait::Done;
  }));
}

void CoroutineScheduler::resumeDue() {
  using W = CoroutineTask::Wait;
  size_t n = tasks_.size();  // tasks started during this pass wait for the next frame
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    CoroutineTask& t = *tasks_[i];
    if (t.cancelled || t.running || t.suspendedFrame >= clock_.frame) continue;
    bool due = false;
    switch (t.wait) {
      case W::Seconds:
        due = clock_.time + kTimeEpsilon >= t.resumeAt;
        break;
      case W::Realtime:
        due = clock_.realTime + kTimeEpsilon >= t.resumeAt;
        break;
      case W::NextFrame:
        due = true;
        break;
      case W::Until:
        // A wait without a predicate counts as over.
        due = !t.until || t.until();
        break;
      default:
        break;
    }
    if (due) resume(t);
  }
  collect();
}

// There is no suspendedFrame test, so a task can resume in the frame it waited in. Each index is
// visited once, so one that awaits EndOfFrame again is left for the next pass.
void CoroutineScheduler::resumeEndOfFrame() {
  size_t n = tasks_.size();
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    CoroutineTask& t = *tasks_[i];
    if (!t.cancelled && !t.running && t.wait == CoroutineTask::Wait::EndOfFrame) resume(t);
  }
  collect();
}

void CoroutineScheduler::collect() {
  if (depth_ > 0) return;  // a coroutine is on the stack; free frames once it has suspended
  std::erase_if(tasks_, [](const std::unique_ptr<CoroutineTask>& t) {
    if (!t->cancelled && t->wait != CoroutineTask::Wait::Done) return false;
    if (t->root) t->root.destroy();  // nested frames are owned by their parents' frames
    return true;
  });
}

}  // namespace vt
