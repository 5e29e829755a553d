// What behaviours pay to ask the services each frame: button and axis reads, casts.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"

namespace {

using engine::Vec3;

// Eight buttons, each pressed and released every few frames; reads of all of them per frame.
void BM_HeadlessInputReads(benchmark::State& state) {
  engine::World world;
  auto& input = dynamic_cast<engine::HeadlessInput&>(world.GetServices().GetInput());
  const std::string names[] = {"Fire", "Jump", "Punch", "Kick", "Shield", "Power", "Car", "Bike"};
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) {
      if ((frame + i) % 4 == 0) input.PressButton(names[i]);
      if ((frame + i) % 4 == 2) input.ReleaseButton(names[i]);
    }
    input.SetAxis("JoyStick1", {0.5f, -0.5f});
    world.Frame();
    int seen = 0;
    for (const std::string& name : names) {
      seen += input.IsButtonPressed(name) + input.IsButtonHeld(name) + input.IsButtonReleased(name);
    }
    benchmark::DoNotOptimize(seen);
    benchmark::DoNotOptimize(input.GetAxis("JoyStick1"));
    ++frame;
  }
}
BENCHMARK(BM_HeadlessInputReads);

// One ray against a floor and a row of boxes; the figure is per ray.
void BM_HeadlessRayCast(benchmark::State& state) {
  engine::HeadlessPhysicsQuery physics;
  physics.AddPlane({0, 0, 0}, {0, 1, 0});
  for (int i = 0; i < state.range(0); ++i) physics.AddBox({static_cast<float>(i) * 3, 1, 20}, {1, 1, 1}, i % 32);
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(physics.CastRay({x, 1, 0}, {0, 0, 1}, 100));
    x = x > 100 ? 0 : x + 0.7f;
  }
}
BENCHMARK(BM_HeadlessRayCast)->Arg(10)->Arg(100);

}  // namespace
