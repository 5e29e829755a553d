// One frame of a scene full of playing clips: each Animator drives a field through the
// reflection, a child's position and (once a loop) an event. Against the same scene whose
// states have no clip, this is what the clips add to the animation phase.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/PlatformTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/ui/Widgets.h"

namespace {

class ClipFolder {
 public:
  ClipFolder() : dir_(std::filesystem::temp_directory_path() / ("formshift-anim-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_ / "animations");
    std::ofstream(dir_ / "animations" / "Sweep.json") << R"({"length": 1, "loop": true,
      "tracks": [{"path": "Shine", "component": "Image", "field": "fillAmount", "keys": [[0, 0], [0.5, 1], [1, 0]]},
                 {"path": "Shine", "property": "position", "keys": [[0, [-1, 0, 0]], [1, [1, 0, 0]]]}],
      "events": [{"time": 0.5, "path": "Shine", "call": "Button.Click"}]})";
    engine::ContentRoot::Set(dir_);
  }
  ~ClipFolder() { std::filesystem::remove_all(dir_); }

 private:
  std::filesystem::path dir_;
};

void BM_FrameOfAnimators(benchmark::State& state) {
  engine::RegisterPlatformTypes();
  static ClipFolder folder;
  const bool withClips = state.range(1) != 0;
  engine::World world;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject& button = world.CreateObject("Button" + std::to_string(i));
    engine::GameObject& shine = button.CreateChild("Shine");
    shine.AddComponent<engine::Image>();
    shine.AddComponent<engine::Button>();
    auto& a = button.AddComponent<engine::Animator>();
    a.states = {"Sweep"};
    if (withClips) a.clips = {"Sweep"};
    a.Play("Sweep");
  }
  world.Frame();
  for (auto _ : state) world.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfAnimators)->ArgsProduct({{100, 1000}, {0, 1}})->ArgNames({"animators", "clips"});

}  // namespace
