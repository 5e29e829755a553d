// Finding objects by tag, by name and by path in a small (100) and a large (10,000) scene.
// Behaviours do these look-ups every frame, so they must not grow with the scene: each goes
// through the world's hash index, and the large scene should cost about what the small one does.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace {

// Mostly untagged props with unique names, a player with a two-level child path, three
// respawn points spread through the scene.
struct FindScene {
  engine::World world;
  engine::GameObject* player = nullptr;
  engine::GameObject* gun = nullptr;
  engine::GameObject* middle = nullptr;

  explicit FindScene(int count) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject& o = world.CreateObject("Prop " + std::to_string(i));
      if (i == count / 2) middle = &o;
      if (i % (count / 3) == count / 6) o.SetTag("Respawn");
    }
    player = &world.CreateObject("Player");
    player->SetTag("Player");
    gun = &world.CreateObject("Gun", &world.CreateObject("Body", player));
  }
};

void Args(benchmark::internal::Benchmark* b) { b->Arg(100)->Arg(10000); }

void BM_FindWithTag(benchmark::State& state) {
  FindScene scene(static_cast<int>(state.range(0)));
  const std::string tag = "Player";
  if (scene.world.FindWithTag(tag) != scene.player) return state.SkipWithError("found the wrong object");
  for (auto _ : state) benchmark::DoNotOptimize(scene.world.FindWithTag(tag));
}
BENCHMARK(BM_FindWithTag)->Apply(Args);

// A tag nobody carries: behaviours poll for objects that are not there yet.
void BM_FindWithTagAbsent(benchmark::State& state) {
  FindScene scene(static_cast<int>(state.range(0)));
  const std::string tag = "Finish";
  if (scene.world.FindWithTag(tag) != nullptr) return state.SkipWithError("found an object");
  for (auto _ : state) benchmark::DoNotOptimize(scene.world.FindWithTag(tag));
}
BENCHMARK(BM_FindWithTagAbsent)->Apply(Args);

// Returns a copy of the list: one allocation per call.
void BM_FindAllWithTag(benchmark::State& state) {
  FindScene scene(static_cast<int>(state.range(0)));
  const std::string tag = "Respawn";
  if (scene.world.FindAllWithTag(tag).size() != 3) return state.SkipWithError("expected three respawn points");
  for (auto _ : state) {
    std::vector<engine::GameObject*> all = scene.world.FindAllWithTag(tag);
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_FindAllWithTag)->Apply(Args);

void BM_FindByName(benchmark::State& state) {
  FindScene scene(static_cast<int>(state.range(0)));
  const std::string name = scene.middle->GetName();
  if (scene.world.Find(name) != scene.middle) return state.SkipWithError("found the wrong object");
  for (auto _ : state) benchmark::DoNotOptimize(scene.world.Find(name));
}
BENCHMARK(BM_FindByName)->Apply(Args);

void BM_FindByPath(benchmark::State& state) {
  FindScene scene(static_cast<int>(state.range(0)));
  const std::string path = "Player/Body/Gun";
  if (scene.world.Find(path) != scene.gun) return state.SkipWithError("found the wrong object");
  for (auto _ : state) benchmark::DoNotOptimize(scene.world.Find(path));
}
BENCHMARK(BM_FindByPath)->Apply(Args);

}  // namespace
