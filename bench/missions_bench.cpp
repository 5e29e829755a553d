// The level scenes as the player meets them: one frame of the play scene during play (the
// controller's every-frame and after-update steps among the scene's other behaviours), one on a
// story level with its story up, loading
// the level-selection scene, and the level check when a mode is chosen.

#include <benchmark/benchmark.h>

#include <string>

#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "game/missions/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"

namespace {

struct Game {
  Game() {
    engine::Log::SetEcho(false);
    game::RegisterGameTypes();
    engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
    library.Install(world);
  }
  engine::World world;
  engine::SceneLibrary library{FORMSHIFT_CONTENT_DIR};
};

void BM_PlaySceneFrame(benchmark::State& state) {
  Game g;
  g.world.Prefs().SetInt("CurrentLevel", 1);
  g.world.LoadSceneNow("GamePlay");
  for (int i = 0; i < 60 * 25; ++i) g.world.Frame();  // past the cut-scene, into the briefing
  game::KillCounter::kill = 0;
  for (auto _ : state) g.world.Frame();
  state.counters["objects"] = static_cast<double>(g.world.ObjectCount());
}
BENCHMARK(BM_PlaySceneFrame);

// Story level 10 with its story panel up: the story, the bonus drop watchers and the guard's
// watcher run beside the controller every frame.
void BM_StoryLevelFrame(benchmark::State& state) {
  Game g;
  g.world.Prefs().SetInt("CurrentLevel", 10);
  g.world.LoadSceneNow("GamePlay");
  for (int i = 0; i < 60 * 25; ++i) g.world.Frame();
  game::KillCounter::kill = 3;  // the story's count
  for (int i = 0; i < 60 * 2; ++i) g.world.Frame();
  for (auto _ : state) g.world.Frame();
  state.counters["objects"] = static_cast<double>(g.world.ObjectCount());
}
BENCHMARK(BM_StoryLevelFrame);

void BM_LoadLevelSelection(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    g.world.LoadSceneNow("LevelSelection");
    g.world.Frame();
  }
  state.counters["objects"] = static_cast<double>(g.world.ObjectCount());
}
BENCHMARK(BM_LoadLevelSelection)->Unit(benchmark::kMicrosecond);

void BM_ChooseMode(benchmark::State& state) {
  Game g;
  for (int n = 1; n <= 12; ++n) g.world.Prefs().SetInt("Level" + std::to_string(n), 1);
  g.world.LoadSceneNow("LevelSelection");
  g.world.Frame();
  game::LevelManager* manager = nullptr;
  g.world.ForEachObject([&](engine::GameObject& o) {
    if (auto* m = o.FindComponent<game::LevelManager>()) manager = m;
  });
  for (auto _ : state) manager->level_selection(1);
}
BENCHMARK(BM_ChooseMode);

}  // namespace
