// Cost of the per-frame commit of a file-backed store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/data_dir.h"
#include "engine/store/key_value_store.h"

namespace vt {
namespace {

constexpr int kKeysPerFrame = 100;

// A store in a fresh temp dir, removed afterwards.
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vt-bench-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    store_ = KeyValueStore::open(dir_ / kStoreFileName);
    if (!store_->openReport().ok()) throw std::runtime_error(store_->openReport().problem);
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  KeyValueStore& operator*() { return *store_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<KeyValueStore> store_;
};

std::vector<std::string> frameKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeysPerFrame; ++i) keys.push_back("level-" + std::to_string(i) + "-score");
  return keys;
}

// The case the engine pays for most: 100 int keys changed, then one commit.
void BM_Commit100ChangedIntKeys(benchmark::State& state) {
  ScratchStore store;
  const std::vector<std::string> keys = frameKeys();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (const std::string& key : keys) (*store).setInt(key, frame);
    if (!(*store).commit()) state.SkipWithError("commit failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeysPerFrame);
}
BENCHMARK(BM_Commit100ChangedIntKeys)->Unit(benchmark::kMicrosecond);

// 100 changed keys of every kind: 60 ints, 30 short strings, 10 arrays of 100 ints.
void BM_Commit100ChangedMixedKeys(benchmark::State& state) {
  ScratchStore store;
  const std::vector<std::string> keys = frameKeys();
  std::vector<int> array(100);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kKeysPerFrame; ++i) {
      if (i < 60) {
        (*store).setInt(keys[i], frame);
      } else if (i < 90) {
        (*store).setString(keys[i], "player-" + std::to_string(frame));
      } else {
        array[static_cast<std::size_t>(frame % 100)] = frame;
        (*store).setIntArray(keys[i], array);
      }
    }
    if (!(*store).commit()) state.SkipWithError("commit failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeysPerFrame);
}
BENCHMARK(BM_Commit100ChangedMixedKeys)->Unit(benchmark::kMicrosecond);

// A frame that rewrites 100 keys with their committed values: no transaction at all.
void BM_Commit100UnchangedKeys(benchmark::State& state) {
  ScratchStore store;
  const std::vector<std::string> keys = frameKeys();
  for (const std::string& key : keys) (*store).setInt(key, 1);
  (*store).commit();
  for (auto _ : state) {
    for (const std::string& key : keys) (*store).setInt(key, 1);
    if (!(*store).commit()) state.SkipWithError("commit failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeysPerFrame);
}
BENCHMARK(BM_Commit100UnchangedKeys)->Unit(benchmark::kMicrosecond);

// An explicit save: 100 changed keys, commit and WAL checkpoint.
void BM_Flush100ChangedKeys(benchmark::State& state) {
  ScratchStore store;
  const std::vector<std::string> keys = frameKeys();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (const std::string& key : keys) (*store).setInt(key, frame);
    if (!(*store).flush()) state.SkipWithError("flush failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeysPerFrame);
}
BENCHMARK(BM_Flush100ChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt
