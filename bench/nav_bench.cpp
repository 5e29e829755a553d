// Navigation: one crowd update of 200 agents walking across a level with obstacles, each sent
// somewhere new when it arrives; and building the mesh of such a level, fresh and from the cache.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/DetourNavigation.h"
#include "platform/nav/NavMeshAgent.h"

namespace {

using engine::Vec3;

// A 100 m square with a grid of 25 blocks (buildings) and a few kerbs.
void BuildLevel(engine::World& world) {
  auto box = [&](const std::string& name, Vec3 center, Vec3 size) {
    engine::GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(center);
    o.AddComponent<engine::Collider>().size = size;
  };
  box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      box("Block", {-40 + 20.0f * i, 4, -40 + 20.0f * j}, {8, 8, 8});
    }
  }
  for (int i = 0; i < 4; ++i) box("Kerb", {-30 + 20.0f * i, 0.1f, 0}, {2, 0.2f, 60});
}

Vec3 Street(std::mt19937& rng) {
  // Points on the streets between the blocks.
  std::uniform_int_distribution<int> lane(0, 4);
  std::uniform_real_distribution<float> along(-45, 45);
  return std::uniform_int_distribution<int>(0, 1)(rng) ? Vec3{-30 + 20.0f * lane(rng), 0, along(rng)}
                                                       : Vec3{along(rng), 0, -30 + 20.0f * lane(rng)};
}

void BM_NavigationUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  auto& nav = world.GetServices().SetNavigation(std::make_unique<engine::DetourNavigation>(world));
  BuildLevel(world);
  std::mt19937 rng(11);
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& o = world.CreateObject("Agent " + std::to_string(i));
    o.GetTransform().SetPosition(Street(rng));
    agents.push_back(&o.AddComponent<engine::NavMeshAgent>());
  }
  constexpr float kStep = 1.0f / 60;
  nav.Step(kStep);  // joins them
  for (auto* a : agents) a->SetDestination(Street(rng));
  for (int i = 0; i < 120; ++i) nav.Step(kStep);  // walking, not standing
  for (auto _ : state) {
    nav.Step(kStep);
    state.PauseTiming();
    for (auto* a : agents) {
      if (a->HasArrived()) a->SetDestination(Street(rng));
    }
    state.ResumeTiming();
  }
  state.counters["agents_in_crowd"] = static_cast<double>(nav.AgentsInCrowd());
}
BENCHMARK(BM_NavigationUpdate)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuild(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  engine::World world;
  auto& nav = world.GetServices().SetNavigation(std::make_unique<engine::DetourNavigation>(world));
  BuildLevel(world);
  engine::GameObject& toggled = world.CreateObject("Toggled");
  toggled.AddComponent<engine::Collider>().size = {1, 1, 1};
  for (auto _ : state) {
    if (!cached) engine::ClearNavMeshCache();
    toggled.SetActive(!toggled.IsActiveSelf());  // the level geometry changed: built again
    nav.UpdateMesh();
  }
  state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_NavMeshBuild)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
