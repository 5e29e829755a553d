// Change tracking: a backend's read after a hundred objects moved, in scenes of growing size,
// next to the same moves with nobody reading. The read should cost what moved, not the scene:
// the gap between the two should stay flat as the scene grows (both grow with the cache misses
// of reaching objects spread over a large heap).

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

constexpr int kMoved = 100;

void BM_CollectAfterAHundredMoves(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::World world;
  const auto objects = static_cast<int>(state.range(0));
  std::vector<engine::GameObject*> roots;
  for (int i = 0; i < objects / 2; ++i) {
    engine::GameObject& root = world.CreateObject("Car");
    root.CreateChild("Wheel");
    roots.push_back(&root);
  }
  const bool reading = state.range(1) != 0;
  engine::TransformChanges::Reader reader = reading ? world.Changes().AddReader() : 0;
  std::vector<engine::GameObject*> moved;
  float x = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    x += 0.01f;
    for (int i = 0; i < kMoved; ++i) {
      roots[next]->GetTransform().SetLocalPosition({x, 0, 0});  // moves its wheel too
      next = (next + 1) % roots.size();
    }
    if (!reading) continue;
    moved.clear();
    world.Changes().Collect(reader, moved);
    benchmark::DoNotOptimize(moved.data());
  }
  state.counters["listed"] = static_cast<double>(moved.size());
}
BENCHMARK(BM_CollectAfterAHundredMoves)->ArgNames({"objects", "reading"})->ArgsProduct({{1000, 10000, 100000}, {0, 1}});

}  // namespace
