// Frames of the play scene in a 1280x720 window on SDL's offscreen driver: Mesa's software
// renderer unless a GPU is there. The counters split a frame's time into the engine's own
// frame, the drawing of the scene (shadows and minimap included), the widgets, and handing the
// frame over. LP_NUM_THREADS (llvmpipe's threads) is 2 unless the caller sets it.
//   build/bench/render_bench --benchmark_min_time=5

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/Visuals.h"
#include "platform/core/World.h"
#include "platform/render/GameWindow.h"
#include "platform/render/SceneDrawer.h"
#include "platform/scene/SceneLibrary.h"

namespace {

double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void PlaySceneFrame(benchmark::State& state, bool shadows) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  game::RegisterGameTypes();
  engine::World world;
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  engine::WindowSettings settings;
  settings.vsync = false;
  std::string error;
  auto window = engine::GameWindow::Open(world, settings, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  window->GetSceneDrawer().SetShadows(shadows);
  if (!world.LoadSceneNow("GamePlay")) {
    state.SkipWithError("the play scene did not load");
    return;
  }
  // Long enough for the town's still shapes to settle into their merged buffers.
  for (int i = 0; i < 60; ++i) window->Frame(engine::World::kHeadlessFrame);
  engine::FrameTimes sum;
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    window->Frame(engine::World::kHeadlessFrame);
    const engine::FrameTimes& t = window->GetLastTimes();
    sum.engine += t.engine;
    sum.scene += t.scene;
    sum.ui += t.ui;
    sum.present += t.present;
    sum.total += t.total;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / n;
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["engine_ms"] = sum.engine / n;
  state.counters["scene_ms"] = sum.scene / n;
  state.counters["ui_ms"] = sum.ui / n;
  state.counters["present_ms"] = sum.present / n;
  state.counters["shapes"] = window->GetSceneDrawer().GetShapesDrawn();
}

// A town's worth of boxes (3,000, in a 55 x 55 grid before the camera), lit, shadowed, fogged.
void BM_ThousandsOfBoxes(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  engine::World world;
  engine::WindowSettings settings;
  settings.vsync = false;
  std::string error;
  auto window = engine::GameWindow::Open(world, settings, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  world.CreateObject("Light").AddComponent<engine::SceneLighting>();
  engine::GameObject& cam = world.CreateObject("Camera");
  cam.GetTransform().SetPosition({0, 25, -40});
  cam.GetTransform().SetEulerAngles({30, 0, 0});
  cam.AddComponent<engine::Camera>();
  for (int i = 0; i < 3000; ++i) {
    engine::GameObject& o = world.CreateObject("Box" + std::to_string(i));
    // The remainder picks the column and the quotient the row, two units apart: box 0 is at x -54,
    // z 0, and box 56 at x -52, z 2. The last box, 2999, falls in row 54 at z 108, and that row
    // holds only 30 boxes.
    o.GetTransform().SetPosition({static_cast<float>(i % 55 - 27) * 2.0f, 0.5f, static_cast<float>(i / 55) * 2.0f});
    auto& shape = o.AddComponent<engine::Shape>();
    // Red steps through seven values, 0.3 to 0.9, so neighbours in a row differ in colour.
    shape.color = {0.3f + 0.1f * static_cast<float>(i % 7), 0.5f, 0.6f};
  }
  for (int i = 0; i < 10; ++i) window->Frame(engine::World::kHeadlessFrame);
  engine::FrameTimes sum;
  for (auto _ : state) {
    window->Frame(engine::World::kHeadlessFrame);
    sum.engine += window->GetLastTimes().engine;
    sum.scene += window->GetLastTimes().scene;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["engine_ms"] = sum.engine / n;
  state.counters["scene_ms"] = sum.scene / n;
}
BENCHMARK(BM_ThousandsOfBoxes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The benchmark macro registers a function that takes only the state, so these two wrappers fix
// the shadow flag.
void BM_PlaySceneFrame(benchmark::State& state) { PlaySceneFrame(state, true); }
void BM_PlaySceneFrameNoShadows(benchmark::State& state) { PlaySceneFrame(state, false); }

BENCHMARK(BM_PlaySceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaySceneFrameNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
