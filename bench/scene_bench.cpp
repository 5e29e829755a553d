// Scene loading: building the real play scene from its file, and a large generated scene of
// 2,000 objects (500 template instances with references and button bindings), then adopting it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "game/GameTypes.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"

namespace {

namespace fs = std::filesystem;

// Writes the generated content to a fixed folder under the temporary directory and returns its
// path. Repeated calls are harmless in sequence: existing folders are accepted and both files are
// rewritten. Each stream is a temporary that closes at the end of its statement, so the files are
// complete before a library is given the folder.
fs::path BigContent() {
  fs::path dir = fs::temp_directory_path() / "formshift-scene-bench" / "content";
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  std::ofstream(dir / "templates/Car.json") << R"({"name": "Car",
    "components": [{"type": "Rigidbody", "mass": 3}, {"type": "ThirdPersonCharacter", "maxHealth": 50}],
    "children": [{"name": "Body", "components": [{"type": "Collider", "size": [1, 2, 3]}]},
                 {"name": "Wheel", "components": [{"type": "Collider"}]}]})";
  // Each car brings its body and wheel, so the count is 1 + 500 x 3 for the cars and 1 + 499 for
  // the labels. Labels stop at 499, within the range of cars, so each button's target exists:
  // Label7 points at Cars/Car7.
  std::ofstream(dir / "scenes/Big.json") << R"({"objects": [
    {"name": "Cars", "children": [{"repeat": {"var": "i", "from": 1, "to": 500},
      "object": {"instance": "Car", "name": "Car${i}", "position": ["${i}", 0, 0],
                 "components": [{"type": "Rigidbody", "mass": "${i}"}]}}]},
    {"name": "Labels", "children": [{"repeat": {"var": "i", "from": 1, "to": 499},
      "object": {"name": "Label${i}", "tag": "UI", "position": [1, 2, 3],
                 "components": [{"type": "Text", "text": "Car ${i}", "fontSize": "${i % 40}"},
                                {"type": "Button", "onClick": [{"target": "Cars/Car${i}",
                                  "call": "ThirdPersonCharacter.SetHealth", "arg": 3}]}]}}]}
  ]})";
  return dir;
}

void BM_BuildPlayScene(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  engine::World world;
  for (auto _ : state) {
    // The build is never handed to the world. It is dropped at the end of each iteration, so the
    // time includes freeing its objects.
    engine::SceneBuild build = library.Build(world, "GamePlay");
    if (!build.error.empty()) state.SkipWithError(build.error.c_str());
    benchmark::DoNotOptimize(build.roots.data());
  }
}
BENCHMARK(BM_BuildPlayScene)->Unit(benchmark::kMicrosecond);

void BM_BuildLargeScene(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::SceneLibrary library(BigContent());
  engine::World world;
  for (auto _ : state) {
    engine::SceneBuild build = library.Build(world, "Big");
    if (!build.error.empty()) state.SkipWithError(build.error.c_str());
    benchmark::DoNotOptimize(build.roots.data());
  }
}
BENCHMARK(BM_BuildLargeScene)->Unit(benchmark::kMillisecond);

void BM_LoadLargeSceneIntoTheWorld(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::SceneLibrary library(BigContent());
  engine::World world;
  // Connects the library to the world, which lets LoadSceneNow find "Big" by name.
  library.Install(world);
  for (auto _ : state) {
    // From the second iteration on, the world still holds the previous copy of the scene, so the
    // time includes unloading it as well as building and adopting the new one.
    if (!world.LoadSceneNow("Big")) state.SkipWithError("the scene did not load");
  }
}
BENCHMARK(BM_LoadLargeSceneIntoTheWorld)->Unit(benchmark::kMillisecond);

}  // namespace
