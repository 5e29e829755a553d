// Spawning copies of an object whose fields name content files. Each copy sets its fields through
// the reflection, which checks each file exists; the check is remembered, so the copy should
// cost about what one with plain text fields does. The "forgotten" run asks the file system for
// every field of every copy, for comparison.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"

namespace {

class Skin : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BenchSkin";
  engine::PictureRef icon;
  engine::SoundRef hit;
  engine::MaterialRef paint;
  engine::MeshRef body;
  engine::FontRef label;
  static void Describe(engine::TypeBuilder<Skin>& t) {
    t.Field("icon", &Skin::icon)
        .Field("hit", &Skin::hit)
        .Field("paint", &Skin::paint)
        .Field("body", &Skin::body)
        .Field("label", &Skin::label);
  }
};

class Plain : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BenchPlain";
  std::string a, b, c, d, e;
  static void Describe(engine::TypeBuilder<Plain>& t) {
    t.Field("a", &Plain::a).Field("b", &Plain::b).Field("c", &Plain::c).Field("d", &Plain::d).Field("e", &Plain::e);
  }
};

struct Folder {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("formshift-asset-bench-" + std::to_string(::getpid()));
  Folder() {
    for (const char* f : {"ui/icon.png", "sounds/hit.wav", "materials/paint.json", "meshes/body.obj", "fonts/ui.ttf"}) {
      std::filesystem::create_directories((dir / f).parent_path());
      std::ofstream(dir / f) << "x";
    }
    engine::ContentRoot::Set(dir);
  }
  ~Folder() {
    engine::ContentRoot::Set({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

engine::GameObject& SkinnedPrototype(engine::World& world) {
  engine::GameObject& o = world.CreateObject("Prototype");
  auto& s = o.AddComponent<Skin>();
  s.icon.path = "ui/icon.png";
  s.hit.path = "sounds/hit.wav";
  s.paint.path = "materials/paint.json";
  s.body.path = "meshes/body.obj";
  s.label.path = "fonts/ui.ttf";
  return o;
}

void BM_CloneWithFiles(benchmark::State& state) {
  Folder folder;
  engine::World world;
  engine::GameObject& prototype = SkinnedPrototype(world);
  bool forget = state.range(0) != 0;
  for (auto _ : state) {
    if (forget) engine::ForgetAssetChecks();
    auto copy = engine::World::Clone(prototype);
    benchmark::DoNotOptimize(copy.get());
  }
  state.SetLabel(forget ? "forgotten" : "remembered");
}
BENCHMARK(BM_CloneWithFiles)->Arg(0)->Arg(1);

void BM_CloneWithTexts(benchmark::State& state) {
  engine::World world;
  engine::GameObject& o = world.CreateObject("Prototype");
  auto& p = o.AddComponent<Plain>();
  p.a = "ui/icon.png";
  p.b = "sounds/hit.wav";
  p.c = "materials/paint.json";
  p.d = "meshes/body.obj";
  p.e = "fonts/ui.ttf";
  for (auto _ : state) {
    auto copy = engine::World::Clone(o);
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_CloneWithTexts);

}  // namespace
