// The physics step: 500 bodies tumbling on a floor among 100 triggers, each iteration one frame
// of one 0.02 s step (the engine's contact phase included). The bodies are pushed up again every
// second so that none sleeps: this is the busy case, not a scene at rest. Then one long ray cast
// and one sphere cast across the same scene, as a camera or a gun asks, and a step of colliding
// particles.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Collider.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using engine::Vec3;

struct Arena {
  engine::World world;
  engine::PhysicsWorld physics{world};
  std::vector<engine::Rigidbody*> bodies;
  engine::Random random{3};

  Arena(int bodyCount, int triggerCount) {
    engine::Log::SetEcho(false);
    engine::GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::Collider>().size = {80, 1, 80};
    for (int i = 0; i < triggerCount; ++i) {
      engine::GameObject& zone = world.CreateObject("Zone" + std::to_string(i));
      zone.GetTransform().SetPosition({(i % 10) * 6.0f - 27, 1, (i / 10) * 6.0f - 27});
      auto& c = zone.AddComponent<engine::Collider>();
      c.isTrigger = true;
      c.size = {3, 2, 3};
    }
    for (int i = 0; i < bodyCount; ++i) {
      engine::GameObject& o = world.CreateObject("Body" + std::to_string(i));
      o.GetTransform().SetPosition({(i % 25) * 2.2f - 27, 0.5f + (i / 250) * 1.2f, ((i / 25) % 10) * 5.5f - 27});
      auto& c = o.AddComponent<engine::Collider>();
      if (i % 2 == 0) c.shape = engine::ColliderShape::Sphere;
      bodies.push_back(&o.AddComponent<engine::Rigidbody>());
    }
    world.Frame(engine::World::kFixedDelta);  // fields set above reach physics
  }

  void Kick() {
    for (engine::Rigidbody* rb : bodies) {
      rb->AddForce({random.Range(-2.0f, 2.0f), random.Range(3.0f, 5.0f), random.Range(-2.0f, 2.0f)},
                   engine::ForceMode::VelocityChange);
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Arena arena(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int step = 0;
  for (auto _ : state) {
    if (step++ % 50 == 0) arena.Kick();
    arena.world.Frame(engine::World::kFixedDelta);
  }
  state.counters["bodies"] = static_cast<double>(arena.physics.GetBodyCount());
}
BENCHMARK(BM_PhysicsStep)->ArgNames({"bodies", "triggers"})->Args({500, 100})->Unit(benchmark::kMillisecond);

void BM_Cast(benchmark::State& state) {
  Arena arena(500, 100);
  for (int i = 0; i < 100; ++i) arena.world.Frame(engine::World::kFixedDelta);
  const engine::PhysicsQueryService& casts = arena.world.GetServices().GetPhysics();
  const float radius = static_cast<float>(state.range(0)) / 10;
  float x = -27;
  for (auto _ : state) {
    x = x > 27 ? -27 : x + 0.37f;
    auto hit = radius > 0 ? casts.CastSphere({x, 5, -30}, radius, {0, -0.1f, 1}, 60)
                          : casts.CastRay({x, 5, -30}, {0, -0.1f, 1}, 60);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_Cast)->ArgNames({"radius_tenths"})->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// Colliding particles: 20 fountains of 50 live particles each (1,000 short ray casts a step)
// over the static floor, with no bodies, so the figure is the particles' own.
void BM_ParticleStep(benchmark::State& state) {
  Arena arena(0, 0);
  for (int i = 0; i < 20; ++i) {
    engine::GameObject& o = arena.world.CreateObject("Fountain" + std::to_string(i));
    o.GetTransform().SetPosition({i * 2.0f - 20, 0.5f, 0});
    o.GetTransform().SetEulerAngles({-60, 0, 0});
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.emissionRate = 50;
    ps.startSpeed = 4;
    ps.gravityModifier = 1;
    ps.collides = true;
  }
  for (int i = 0; i < 100; ++i) arena.world.Frame(engine::World::kFixedDelta);
  for (auto _ : state) arena.world.Frame(engine::World::kFixedDelta);
  std::size_t live = 0;
  arena.world.ForEachObject([&live](engine::GameObject& o) {
    if (auto* ps = o.FindComponent<engine::ParticleSystem>()) live += ps->GetParticles().size();
  });
  state.counters["particles"] = static_cast<double>(live);
}
BENCHMARK(BM_ParticleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
