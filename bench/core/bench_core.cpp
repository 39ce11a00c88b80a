// Engine core costs: one frame of many ticking components, opening a large scene file, and
// copying a small prefab.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace vt::bench {
namespace {

using nlohmann::json;

// The least a ticking component can do.
class Counter : public Component {
 public:
  void Update() override { ++frames; }
  int frames = 0;
};

// A scene component with a few fields of the usual kinds and a reference.
class Prop : public Component {
 public:
  void Update() override { angle += speed; }
  float speed = 0;
  float angle = 0;
  int hits = 0;
  std::string label;
  Vec2 size;
  ObjectRef partner;
};

void registerBenchTypes() {
  registerType<Prop>("BenchProp", [](TypeBuilder<Prop>& t) {
    t.field("speed", &Prop::speed);
    t.field("hits", &Prop::hits);
    t.field("label", &Prop::label);
    t.field("size", &Prop::size);
    t.field("partner", &Prop::partner);
  });
}

// A fresh directory that leaves with the benchmark.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

json propObject(const std::string& name, const std::string& id, int i, const json& partner) {
  return {{"name", name},
          {"id", id},
          {"tag", i % 4 == 0 ? "Enemy" : "Untagged"},
          {"transform",
           {{"position", {float(i % 37) * 0.5f, float(i % 11) * -0.25f}},
            {"rotation", float(i % 8) * 45.0f},
            {"scale", {1, 1.5}}}},
          {"components",
           {{{"type", "BenchProp"},
             {"speed", 0.5f + float(i % 5)},
             {"hits", i % 3},
             {"label", "prop " + std::to_string(i)},
             {"size", {1.0f, 2.0f}},
             {"partner", partner}}}}};
}

// `roots` trees of one root and `perRoot - 1` children; each child points at its root.
json generatedScene(int roots, int perRoot) {
  json objects = json::array();
  for (int r = 0; r < roots; ++r) {
    std::string rootId = "r" + std::to_string(r);
    json root = propObject("Group " + std::to_string(r), rootId, r, nullptr);
    json children = json::array();
    for (int c = 1; c < perRoot; ++c)
      children.push_back(propObject("Item " + std::to_string(c), rootId + "c" + std::to_string(c),
                                    r * perRoot + c, "#" + rootId));
    root["children"] = std::move(children);
    objects.push_back(std::move(root));
  }
  return {{"objects", std::move(objects)}};
}

void BM_TickTrivialUpdates(benchmark::State& state) {
  Engine engine;
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) engine.world().createObject("Counter").addComponent<Counter>();
  engine.tick(1.0 / 60);  // Starts run once, outside the measurement
  for (auto _ : state) engine.tick(1.0 / 60);
  state.counters["components"] = count;
}
BENCHMARK(BM_TickTrivialUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LoadScene(benchmark::State& state) {
  registerBenchTypes();
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "scenes");
  const int roots = int(state.range(0)) / 10;
  {
    std::ofstream out(dir.path() / "scenes" / "big.json");
    out << generatedScene(roots, 10).dump(1);
  }
  EngineConfig config;
  config.assetDir = dir.path();
  Engine engine(config);
  for (auto _ : state) {
    // Read, parse, validate and build staged, then the switch at the end of the frame (which
    // also destroys the previous copy of the scene).
    if (!engine.scenes().loadScene("big")) {
      state.SkipWithError("the scene was refused");
      break;
    }
    engine.tick(1.0 / 60);
  }
  state.counters["objects"] = double(engine.world().liveObjectCount());
}
BENCHMARK(BM_LoadScene)->Arg(2000)->Unit(benchmark::kMillisecond);

// Many top-level objects: committing them and destroying them at the next load must stay
// linear in the number of roots (80,000 roots once took seconds).
void BM_LoadManyRoots(benchmark::State& state) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "scenes");
  const int roots = int(state.range(0));
  {
    json objects = json::array();
    for (int r = 0; r < roots; ++r) objects.push_back({{"name", "Root " + std::to_string(r)}});
    std::ofstream(dir.path() / "scenes" / "flat.json") << json{{"objects", objects}}.dump();
  }
  EngineConfig config;
  config.assetDir = dir.path();
  Engine engine(config);
  for (auto _ : state) {
    if (!engine.scenes().loadScene("flat")) {
      state.SkipWithError("the scene was refused");
      break;
    }
    engine.tick(1.0 / 60);
  }
  state.counters["roots"] = double(engine.world().rootTransforms().size());
}
BENCHMARK(BM_LoadManyRoots)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

// The two halves of a load: parsing the text, and validating and building the objects.
void BM_ParseSceneText(benchmark::State& state) {
  std::string text = generatedScene(int(state.range(0)) / 10, 10).dump(1);
  for (auto _ : state) benchmark::DoNotOptimize(json::parse(text));
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParseSceneText)->Arg(2000)->Unit(benchmark::kMillisecond);

// The engine's own reader of scene files, on the same text.
void BM_ParseSceneTextFlat(benchmark::State& state) {
  std::string text = generatedScene(int(state.range(0)) / 10, 10).dump(1);
  for (auto _ : state) {
    JsonText doc;
    std::string error;
    if (!doc.parse(text, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(doc.root());
  }
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParseSceneTextFlat)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_BuildSceneStaged(benchmark::State& state) {
  registerBenchTypes();
  Engine engine;
  json doc = generatedScene(int(state.range(0)) / 10, 10);
  for (auto _ : state) {
    BuildResult built = buildScene(engine.world(), doc, "bench", engine.scenes().prefabs());
    if (!built.ok()) {
      state.SkipWithError(built.error.c_str());
      break;
    }
    engine.world().discardStaged(built.roots);
  }
}
BENCHMARK(BM_BuildSceneStaged)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_InstantiatePrefab(benchmark::State& state) {
  registerBenchTypes();
  Engine engine;
  json prefab = generatedScene(1, 10)["objects"][0];
  engine.scenes().prefabs().add("bench/Ten", prefab);
  const PrefabRef ref{"bench/Ten"};
  std::vector<ObjectRef> copies;
  copies.reserve(1000);
  for (auto _ : state) {
    GameObject* copy = instantiate(ref, Vec3{1, 2, 0}, Quat::fromEuler(0, 0, 30));
    if (!copy) {
      state.SkipWithError("instantiate failed");
      break;
    }
    copies.push_back(copy);
    if (copies.size() == 1000) {  // keep the world small; cleanup is not measured
      state.PauseTiming();
      for (ObjectRef& c : copies) destroy(c.get());
      engine.tick(1.0 / 60);
      copies.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_InstantiatePrefab)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt::bench
