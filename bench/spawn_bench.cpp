// Spawning a small template (a turret: base, barrel, muzzle; references between its parts and a
// firing routine), destroying it and running the frame that flushes the destruction; next to
// building the same three objects by hand, which is what spawning by reflection is measured
// against, and to the frame alone, which both pay. Clone alone shows the copy's share. Each runs
// in an empty scene and in scenes of 1,000 and 10,000 props (one in five with a routine): a
// spawn and a destroy should not cost more in a fuller scene. Last, unloading a whole scene,
// which should grow with the scene's size and no faster.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

using engine::Quat;
using engine::Ref;
using engine::Vec3;

class BenchTurret;

// The aim and its turret refer to each other, as a game's parts often do.
class BenchAim final : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchAim";
  Ref<BenchTurret> turret;
  Ref<engine::Rigidbody> body;
  Vec3 offset{0, 0.5f, 1};
  float turnSpeed = 90;

  static void Describe(engine::TypeBuilder<BenchAim>& t) {
    t.Field("turret", &BenchAim::turret)
        .Field("body", &BenchAim::body)
        .Field("offset", &BenchAim::offset)
        .Field("turnSpeed", &BenchAim::turnSpeed);
  }
};

class BenchTurret final : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchTurret";
  Ref<engine::GameObject> barrel;
  Ref<BenchAim> aim;
  engine::List<Ref<engine::GameObject>> muzzles;
  engine::Template shell;
  float fireRate = 2;
  std::string label = "turret";
  int frames = 0;
  int shots = 0;

  void Start() override { StartRoutine(Fire()); }
  void Update() override { ++frames; }

  static void Describe(engine::TypeBuilder<BenchTurret>& t) {
    t.Field("barrel", &BenchTurret::barrel)
        .Field("aim", &BenchTurret::aim)
        .Field("muzzles", &BenchTurret::muzzles)
        .Field("shell", &BenchTurret::shell)
        .Field("fireRate", &BenchTurret::fireRate)
        .Field("label", &BenchTurret::label);
  }

 private:
  engine::Routine Fire() {
    for (;;) {
      co_await engine::Wait(1.0 / fireRate);
      ++shots;
    }
  }
};

// Background props blink on a routine, as a real scene's lights and pickups do.
class BenchBlinker final : public engine::Behaviour {
 public:
  bool lit = false;
  void Start() override { StartRoutine(Blink()); }

 private:
  engine::Routine Blink() {
    for (;;) {
      co_await engine::Wait(0.25);
      lit = !lit;
    }
  }
};

// A scene of `count` props, one in five with a routine.
void AddProps(engine::World& world, int count) {
  for (int i = 0; i < count; ++i) {
    engine::GameObject& o = world.CreateObject("Prop " + std::to_string(i));
    if (i % 5 == 4) o.AddComponent<BenchBlinker>();
  }
}

struct SpawnScene {
  engine::World world;
  engine::Template turret;

  explicit SpawnScene(int others) {
    AddProps(world, others);
    engine::GameObject& shell = world.StoreTemplate("Shell", engine::GameObject::CreateDetached("Shell"));

    auto base = engine::GameObject::CreateDetached("Turret");
    engine::GameObject& barrel = base->CreateChild("Barrel");
    engine::GameObject& muzzle = barrel.CreateChild("Muzzle");
    auto& t = base->AddComponent<BenchTurret>();
    auto& body = base->AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    auto& aim = barrel.AddComponent<BenchAim>();
    muzzle.AddComponent<engine::Collider>().isTrigger = true;
    t.barrel = Ref<engine::GameObject>(&barrel);
    t.aim = Ref<BenchAim>(&aim);
    t.muzzles.push_back(Ref<engine::GameObject>(&muzzle));
    t.shell = engine::Template{Ref<engine::GameObject>(&shell), "Shell"};
    aim.turret = Ref<BenchTurret>(&t);
    aim.body = Ref<engine::Rigidbody>(&body);
    engine::GameObject& stored = world.StoreTemplate("Turret", std::move(base));
    turret = engine::Template{Ref<engine::GameObject>(&stored), "Turret"};
    world.Frame();
  }

  // The same three objects and references, written out as a behaviour would.
  engine::GameObject& BuildByHand(Vec3 position) {
    engine::GameObject& base = world.CreateObject("Turret");
    base.GetTransform().SetPosition(position);
    engine::GameObject& barrel = world.CreateObject("Barrel", &base);
    engine::GameObject& muzzle = world.CreateObject("Muzzle", &barrel);
    auto& t = base.AddComponent<BenchTurret>();
    auto& body = base.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    auto& aim = barrel.AddComponent<BenchAim>();
    muzzle.AddComponent<engine::Collider>().isTrigger = true;
    t.barrel = Ref<engine::GameObject>(&barrel);
    t.aim = Ref<BenchAim>(&aim);
    t.muzzles.push_back(Ref<engine::GameObject>(&muzzle));
    t.shell = turret.prototype->GetComponent<BenchTurret>()->shell;
    aim.turret = Ref<BenchTurret>(&t);
    aim.body = Ref<engine::Rigidbody>(&body);
    return base;
  }
};

// The copy's references must point inside the copy, or the spawn measured the wrong thing.
bool CopyIsWired(const engine::GameObject& copy) {
  auto* t = copy.FindComponent<BenchTurret>();
  if (!t || copy.GetChildCount() != 1) return false;
  const engine::GameObject& barrel = copy.GetChild(0);
  return t->barrel.get() == &barrel && t->aim.get() == barrel.FindComponent<BenchAim>() && t->aim->turret.get() == t &&
         t->aim->body.get() == copy.FindComponent<engine::Rigidbody>() && t->muzzles.size() == 1 &&
         t->muzzles[0].get() == barrel.FindChild("Muzzle") && t->shell;
}

void SceneArgs(benchmark::internal::Benchmark* b) {
  b->ArgName("others")->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

void BM_SpawnDestroyFrame(benchmark::State& state) {
  SpawnScene scene(static_cast<int>(state.range(0)));
  engine::Log::ResetErrorCount();
  engine::GameObject& first = scene.world.Spawn(scene.turret, {1, 0, 2}, Quat::Identity());
  if (!CopyIsWired(first)) return state.SkipWithError("the spawned copy's references are wrong");
  scene.world.Destroy(first);
  scene.world.Frame();
  const std::size_t objects = scene.world.ObjectCount();
  for (auto _ : state) {
    engine::GameObject& copy = scene.world.Spawn(scene.turret, {1, 0, 2}, Quat::Identity());
    scene.world.Destroy(copy);
    scene.world.Frame();
  }
  if (scene.world.ObjectCount() != objects) state.SkipWithError("spawned objects were left behind");
  if (engine::Log::ErrorCount() > 0) state.SkipWithError("the engine logged an error");
}
BENCHMARK(BM_SpawnDestroyFrame)->Apply(SceneArgs);

void BM_BuildByHandDestroyFrame(benchmark::State& state) {
  SpawnScene scene(static_cast<int>(state.range(0)));
  engine::Log::ResetErrorCount();
  engine::GameObject& first = scene.BuildByHand({1, 0, 2});
  if (!CopyIsWired(first)) return state.SkipWithError("the hand-built turret is wired wrong");
  scene.world.Destroy(first);
  scene.world.Frame();
  const std::size_t objects = scene.world.ObjectCount();
  for (auto _ : state) {
    scene.world.Destroy(scene.BuildByHand({1, 0, 2}));
    scene.world.Frame();
  }
  if (scene.world.ObjectCount() != objects) state.SkipWithError("built objects were left behind");
  if (engine::Log::ErrorCount() > 0) state.SkipWithError("the engine logged an error");
}
BENCHMARK(BM_BuildByHandDestroyFrame)->Apply(SceneArgs);

// The frame alone in the same scene: what the two above pay with nothing spawned.
void BM_FrameOnly(benchmark::State& state) {
  SpawnScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.world.Frame();
}
BENCHMARK(BM_FrameOnly)->Apply(SceneArgs);

// The copy of the prototype alone: no world, no callbacks. Copies are freed in batches with the
// clock stopped, so the time is the copy's only.
void BM_Clone(benchmark::State& state) {
  SpawnScene scene(0);
  const engine::GameObject& prototype = *scene.turret.prototype;
  if (!CopyIsWired(*engine::World::Clone(prototype))) return state.SkipWithError("the clone is wired wrong");
  constexpr std::size_t kBatch = 256;
  std::vector<std::unique_ptr<engine::GameObject>> copies;
  copies.reserve(kBatch);
  for (auto _ : state) {
    copies.push_back(engine::World::Clone(prototype));
    if (copies.size() == kBatch) {
      state.PauseTiming();
      copies.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Clone)->Unit(benchmark::kMicrosecond);

// Leaving a scene: every object gets disabled and destroyed, then goes. A scene twice as large
// should take twice as long; the per-object counter shows whether it does.
void BM_UnloadScene(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    world->SetSceneLoader([](engine::World&, const std::string& name) { return engine::SceneBuild{name, 1, {}, {}}; });
    AddProps(*world, count);
    world->Frame();
    state.ResumeTiming();
    bool loaded = world->LoadSceneNow("Empty");
    state.PauseTiming();
    if (!loaded || world->ObjectCount() != 0) state.SkipWithError("the old scene was not unloaded");
    world.reset();
    state.ResumeTiming();
  }
  state.counters["per_object"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
