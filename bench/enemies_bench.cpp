// A frame of the play scene with 200 melee enemies patrolling the town's streets on the
// navigation mesh and 50 shells in flight along their launchers' markers, with real physics.

#include <benchmark/benchmark.h>

#include <string>

#include "game/GameTypes.h"
#include "game/enemies/Tank_Move_Ball_Car.h"
#include "platform/core/Collider.h"
#include "platform/core/World.h"
#include "platform/nav/DetourNavigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLibrary.h"

namespace {

void BM_EnemyFieldFrame(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::World world;
  engine::PhysicsWorld physics(world);
  world.GetServices().SetNavigation(std::make_unique<engine::DetourNavigation>(world));
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  world.Prefs().SetInt("CurrentItemInPlay", 0);
  if (!world.LoadSceneNow("GamePlay")) {
    state.SkipWithError("the play scene did not load");
    return;
  }
  engine::GameObject* guard = world.Find("Enemies/Guards/Guard1");
  if (!guard) {
    state.SkipWithError("no guard to copy");
    return;
  }
  const int enemies = static_cast<int>(state.range(0));
  // Along the two west streets, 3 m apart (four abreast on a 10 m street), beside the guard's patrol.
  for (int i = 0; i < enemies; ++i) {
    const float x = (i % 2 ? -40.0f : -80.0f) + static_cast<float>((i / 2) % 4) * 3 - 4.5f;
    world.Spawn(*guard, {x, 0, static_cast<float>(i / 8) * 3 - 75}, {});
  }
  engine::GameObject& launcher = world.CreateObject("Launcher");
  launcher.SetTag("tank_direction_car");
  launcher.GetTransform().SetPosition({0, 30, 0});
  const int shells = static_cast<int>(state.range(1));
  std::vector<engine::GameObject*> flying;
  for (int i = 0; i < shells; ++i) {
    engine::GameObject& shell = world.CreateObject("Shell" + std::to_string(i));
    shell.GetTransform().SetPosition({static_cast<float>(i) - 25, 30, 0});
    auto& c = shell.AddComponent<engine::Collider>();
    c.shape = engine::ColliderShape::Sphere;
    c.radius = 0.2f;
    c.isTrigger = true;
    auto& body = shell.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.drag = 1;
    shell.AddComponent<game::Tank_Move_Ball_Car>();
    flying.push_back(&shell);
  }
  for (int i = 0; i < 60; ++i) world.Frame();
  long frames = 0;
  for (auto _ : state) {
    world.Frame();
    // The launcher swings round, so the shells turn and stay in the air above the town.
    if (++frames % 30 == 0) {
      launcher.GetTransform().SetRotation(engine::Quat::Euler(0, static_cast<float>(frames % 360), 0));
    }
  }
  state.SetLabel(std::to_string(enemies) + " enemies, " + std::to_string(shells) + " shells");
}
BENCHMARK(BM_EnemyFieldFrame)->Args({200, 50})->Args({0, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
