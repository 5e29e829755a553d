// The menu scenes: building each from its file, and one frame of the main menu and of the shop
// (every menu text asks the store for the language each frame; the shop's robot plays its show).

#include <benchmark/benchmark.h>

#include <string>

#include "game/GameTypes.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneLibrary.h"

namespace {

const char* const kScenes[] = {"Boot", "Main_Scene", "LoadingInapp", "Shop"};

void BM_LoadMenuScene(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  engine::World world;
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  const std::string scene = kScenes[state.range(0)];
  for (auto _ : state) {
    if (!world.LoadSceneNow(scene)) state.SkipWithError("the scene did not load");
    benchmark::DoNotOptimize(world.ObjectCount());
  }
  state.SetLabel(scene + ", " + std::to_string(world.ObjectCount()) + " objects");
}
BENCHMARK(BM_LoadMenuScene)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_MenuSceneFrame(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  engine::World world;
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  world.Prefs().SetInt("Name", 1);
  const std::string scene = state.range(0) == 0 ? "Main_Scene" : "Shop";
  if (!world.LoadSceneNow(scene)) state.SkipWithError("the scene did not load");
  for (int i = 0; i < 300; ++i) world.Frame();  // past the overlay and the intro
  for (auto _ : state) world.Frame();
  state.SetLabel(scene);
}
BENCHMARK(BM_MenuSceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
