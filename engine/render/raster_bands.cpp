/*
 * Runs a job as band 0 on the caller and as bands 1 and up on lasting workers, started by a
 * generation counter and awaited through a pending count under one mutex.
 */
#include "engine/render/raster_bands.h"

namespace vt {

RasterBands::~RasterBands() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void RasterBands::work(int band) {
  unsigned seen = 0;
  for (;;) {
    const std::function<void(int)>* job;
    {
      std::unique_lock lock(mutex_);
      // Comparing generations ignores spurious wakeups and lets a worker that was not yet waiting
      // still see the new job.
      start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      job = job_;
    }
    (*job)(band);
    {
      std::lock_guard lock(mutex_);
      if (--pending_ == 0) done_.notify_one();
    }
  }
}

void RasterBands::run(const std::function<void(int)>& job) {
  if (threads_ <= 0) {
    job(0);
    return;
  }
  if (workers_.empty())
    for (int i = 0; i < threads_; ++i) workers_.emplace_back([this, i] { work(i + 1); });
  {
    std::lock_guard lock(mutex_);
    // Only a pointer is kept; the wait below keeps the caller's job alive until every worker has
    // finished.
    job_ = &job;
    pending_ = int(workers_.size());
    ++generation_;
  }
  start_.notify_all();
  job(0);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return pending_ == 0; });
  job_ = nullptr;
}

}  // namespace vt
