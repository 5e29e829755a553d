// What the window's input, a recording and the sound add to a frame of the play scene: a frame's
// burst of events through the key bindings (keys held, the mouse looking, a click by key), the
// same with a recorder writing every change, and the mixer's pass over the scene's sources.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/GameTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/automation/ScriptRecorder.h"
#include "platform/base/Log.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/input/SdlInput.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneLibrary.h"

namespace {

struct PlayScene {
  engine::World world;
  engine::SceneLibrary library{FORMSHIFT_CONTENT_DIR};
  PlayScene() {
    engine::Log::SetEcho(false);
    game::RegisterGameTypes();
    world.SetPrefs(std::make_unique<engine::MemoryPrefStore>());
    engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
    library.Install(world);
    world.LoadSceneNow("GamePlay");
    for (int i = 0; i < 30; ++i) world.Frame();
  }
};

SDL_Event Key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event Motion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 600 + dx;
  e.motion.y = 300 + dy;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// A busy frame: W and D change, the mouse looks in four steps, a fire key goes down and up.
void Burst(engine::SdlInput& input, int frame) {
  const bool on = frame % 2 == 0;
  input.HandleEvent(Key(SDL_SCANCODE_W, on));
  input.HandleEvent(Key(SDL_SCANCODE_D, !on));
  for (int i = 0; i < 4; ++i) input.HandleEvent(Motion(on ? 3 : -3, 1));
  input.HandleEvent(Key(SDL_SCANCODE_F, true));
  input.HandleEvent(Key(SDL_SCANCODE_F, false));
  input.BeforeFrame();
}

void BM_InputBurstPerFrame(benchmark::State& state) {
  PlayScene scene;
  auto& input = scene.world.GetServices().SetInput(
      std::make_unique<engine::SdlInput>(scene.world, engine::KeyBindings::Defaults()));
  SDL_Event look{};
  look.type = SDL_MOUSEBUTTONDOWN;
  look.button.button = SDL_BUTTON_RIGHT;
  input.HandleEvent(look);
  int frame = 0;
  for (auto _ : state) Burst(input, frame++);
}
BENCHMARK(BM_InputBurstPerFrame);

void BM_InputBurstRecorded(benchmark::State& state) {
  PlayScene scene;
  auto& input = scene.world.GetServices().SetInput(
      std::make_unique<engine::SdlInput>(scene.world, engine::KeyBindings::Defaults()));
  const auto file = std::filesystem::temp_directory_path() / "formshift-bench-recording.fsa";
  engine::ScriptRecorder recorder(scene.world, file, 1);
  input.SetRecorder(&recorder);
  recorder.BeforeFrame();
  scene.world.Frame();
  recorder.FrameDone();
  int frame = 0;
  for (auto _ : state) {
    Burst(input, frame++);
    recorder.FrameDone();  // the frame itself is not measured
  }
  input.SetRecorder(nullptr);
  recorder.Finish();
  state.counters["bytes_per_frame"] =
      static_cast<double>(std::filesystem::file_size(file)) / static_cast<double>(frame > 0 ? frame : 1);
  std::filesystem::remove(file);
}
BENCHMARK(BM_InputBurstRecorded);

// The mixer's pass after a frame over N sources, a quarter of them playing, on SDL's dummy device.
void BM_SoundUpdate(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::World world;
  std::string error;
  auto sound = engine::SoundSystem::Open(world, std::filesystem::temp_directory_path(), error);
  if (!sound) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < state.range(0); ++i) {
    auto& s = world.CreateObject("Source").AddComponent<engine::AudioSource>();
    s.clip = "";  // silent: the pass, not the mixing, is measured
    s.loop = true;
    if (i % 4 == 0) s.Play();
  }
  for (auto _ : state) sound->Update();
}
BENCHMARK(BM_SoundUpdate)->Arg(10)->Arg(100);

}  // namespace
