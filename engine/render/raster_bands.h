#pragma once
// Worker threads that replay a draw list in horizontal bands of the frame at once. Every band
// draws the same commands in the same order, so the pixels are those of a single pass.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vt {

class RasterBands {
 public:
  // `threads` workers besides the caller, started on first use; 0 runs everything on the
  // caller.
  explicit RasterBands(int threads) : threads_(threads) {}
  ~RasterBands();
  RasterBands(const RasterBands&) = delete;
  RasterBands& operator=(const RasterBands&) = delete;

  int bandCount() const { return threads_ + 1; }
  // Calls job(band) for every band in 0..bandCount()-1 and returns when all are done.
  void run(const std::function<void(int band)>& job);

 private:
  void work(int band);
  int threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(int)>* job_ = nullptr;
  unsigned generation_ = 0;
  int pending_ = 0;
  bool stopping_ = false;
};

}  // namespace vt
