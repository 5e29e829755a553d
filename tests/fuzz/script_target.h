#pragma once
// The automation language fed arbitrary bytes: the script is split into words, every line is
// checked against the command table, and a script that passes is played against a tiny world
// within a small frame budget, so every command's own checks are reached too. Each input gets a
// fresh world and reset statics: the same bytes always do the same thing.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/PlatformTypes.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Widgets.h"

namespace fuzzing {
namespace script {

/// A behaviour with a field of every kind a script reads or writes, and operations of every
/// argument kind, a fault, a wait and a destruction among them.
class Gauge : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Gauge";
  static int total;

  int count = 0;
  float speed = 1.5f;
  std::string label = "start";
  bool flag = false;
  engine::Vec3 offset{1, 2, 3};
  engine::Vec2 size{4, 5};
  engine::Quat turn = engine::Quat::Euler(0, 90, 0);
  engine::Color tint{1, 0.5f, 0, 1};
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> score;
  engine::List<engine::Ref<engine::GameObject>> icons;
  engine::List<engine::List<int>> grid;

  void Add(int n) {
    count += n;
    total += n;
  }
  void SetSpeed(float s) { speed = s; }
  void SetLabel(std::string s) { label = std::move(s); }
  void StartWait() { StartRoutine(WaitThenFlag()); }
  void Fault() { throw engine::SceneDataError("the gauge broke"); }
  void DestroyPanel() { Destroy(*panel); }

  static void Describe(engine::TypeBuilder<Gauge>& t) {
    t.Field("count", &Gauge::count)
        .Field("speed", &Gauge::speed)
        .Field("label", &Gauge::label)
        .Field("flag", &Gauge::flag)
        .Field("offset", &Gauge::offset)
        .Field("size", &Gauge::size)
        .Field("turn", &Gauge::turn)
        .Field("tint", &Gauge::tint)
        .Field("panel", &Gauge::panel)
        .Field("score", &Gauge::score)
        .Field("icons", &Gauge::icons)
        .Field("grid", &Gauge::grid)
        .Operation("Add", &Gauge::Add)
        .Operation("SetSpeed", &Gauge::SetSpeed)
        .Operation("SetLabel", &Gauge::SetLabel)
        .Operation("StartWait", &Gauge::StartWait)
        .Operation("Fault", &Gauge::Fault)
        .Operation("DestroyPanel", &Gauge::DestroyPanel)
        .Static("total", &Gauge::total);
  }

 private:
  engine::Routine WaitThenFlag() {
    co_await engine::Wait(0.5);
    flag = true;
  }
};
inline int Gauge::total = 0;

/// Menu (index 0): Canvas / Score [Text], Play [Button -> Gauge.Add 1], Panel (off) / Close
/// [Button], Name [InputField]; Manager [Gauge]; Player [Collider, Rigidbody]; Zone [trigger].
/// Level (index 1): Gate.
inline engine::SceneBuild TinyScene(const std::string& nameOrIndex) {
  using namespace engine;
  SceneBuild b;
  if (nameOrIndex == "Level" || nameOrIndex == "1") {
    b.name = "Level";
    b.buildIndex = 1;
    b.roots.push_back(GameObject::CreateDetached("Gate"));
    return b;
  }
  if (nameOrIndex != "Menu" && nameOrIndex != "0") {
    b.error = "no scene " + nameOrIndex;
    return b;
  }
  b.name = "Menu";
  b.buildIndex = 0;
  auto manager = GameObject::CreateDetached("Manager");
  auto& gauge = manager->AddComponent<Gauge>();
  auto canvas = GameObject::CreateDetached("Canvas");
  GameObject& score = canvas->CreateChild("Score");
  score.AddComponent<Text>().text = "0";
  canvas->CreateChild("Play").AddComponent<Button>().onClick.push_back(
      Binding{Ref<GameObject>(manager.get()), "Gauge.Add", Value(1)});
  GameObject& panel = canvas->CreateChild("Panel");
  panel.CreateChild("Close").AddComponent<Button>();
  panel.SetActive(false);
  canvas->CreateChild("Name").AddComponent<InputField>().characterLimit = 4;
  gauge.panel = Ref<GameObject>(&panel);
  gauge.score = score.GetComponent<Text>();
  gauge.icons = List<Ref<GameObject>>{Ref<GameObject>(&score), Ref<GameObject>(&panel)};
  gauge.grid = List<List<int>>{List<int>{1, 2}, List<int>{3, 4, 5}};
  auto player = GameObject::CreateDetached("Player");
  player->SetTag("Player");
  player->AddComponent<Collider>();
  player->AddComponent<Rigidbody>();
  auto zone = GameObject::CreateDetached("Zone");
  zone->AddComponent<Collider>().isTrigger = true;
  b.roots.push_back(std::move(canvas));
  b.roots.push_back(std::move(manager));
  b.roots.push_back(std::move(player));
  b.roots.push_back(std::move(zone));
  return b;
}

/// Frames one input may play: enough for waits and contacts, little enough to stay fast.
inline constexpr long long kFrameBudget = 120;

}  // namespace script

/// The run's status (engine::ScriptStatus), and what the runner printed into `printed` when
/// given; the fuzzer itself only looks for crashes.
inline int FuzzScript(const uint8_t* data, size_t size, std::string* printed = nullptr) {
  static const bool registered = [] {
    engine::RegisterPlatformTypes();
    engine::TypeRegistry::Global().Register<script::Gauge>();
    engine::Log::SetEcho(false);  // faults inside the tiny world are expected; keep the output quiet
    return true;
  }();
  (void)registered;
  script::Gauge::total = 0;

  engine::World world;
  world.SetSceneLoader([](engine::World&, const std::string& n) { return script::TinyScene(n); });
  std::ostringstream out;
  engine::ScriptRunner runner(world, out);
  runner.SetFrameBudget(script::kFrameBudget);
  runner.SetTrace(true);  // the trace texts are formatted too
  if (!world.LoadSceneNow("Menu")) return -1;
  const int status = runner.RunText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.fsa");
  if (printed) *printed = out.str();
  return status;
}

}  // namespace fuzzing
