// A frame of the play scene in the town with real physics while a form is driven: the robot
// running, the car at speed with its four wheel rays, the Bee in flight, each with its camera's
// wall cast. The town's static geometry is all there.

#include <benchmark/benchmark.h>

#include "game/GameTypes.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/ui/Widgets.h"

namespace {

void Press(engine::World& world, const char* path) {
  engine::GameObject* o = world.Find(path);
  if (o) o->GetComponent<engine::Button>()->Click();
}

// 0 robot, 1 car, 2 Bee.
void BM_PlaySceneFrame(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::World world;
  engine::PhysicsWorld physics(world);
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  world.Prefs().SetInt("CurrentItemInPlay", 0);
  if (!world.LoadSceneNow("GamePlay")) {
    state.SkipWithError("the play scene did not load");
    return;
  }
  engine::InputService& input = world.GetServices().GetInput();
  for (int i = 0; i < 30; ++i) world.Frame();
  if (state.range(0) == 1) Press(world, "Canvas/RobotInput/CarButton");
  if (state.range(0) == 2) Press(world, "Canvas/RobotInput/BeeButton");
  for (int i = 0; i < 120; ++i) world.Frame();
  input.SetAxis("JoyStick1", {0.3f, 1});
  input.SetAxis("JoyStick2", {0, 0.2f});
  input.PressButton("Gas");
  long frames = 0;
  for (auto _ : state) {
    world.Frame();
    // Round and round, so the forms stay in the town however long it runs.
    if (++frames % 600 == 0) input.SetAxis("JoyStick1", {frames % 1200 ? -0.3f : 0.3f, 1});
  }
  state.SetLabel(state.range(0) == 0 ? "robot" : state.range(0) == 1 ? "car" : "Bee");
}
BENCHMARK(BM_PlaySceneFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
