#pragma once
// What the scene-file tests share: small component types with a field of every kind, a content
// folder made fresh in a temporary directory, and a fixture holding a world and a library.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"

namespace scenetest {

// Callbacks seen across all test types: a loader must never make them fire.
struct Callbacks {
  static inline int created = 0;
  static inline int enabled = 0;
  static void Reset() { created = enabled = 0; }
};

class Marker : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TestMarker";
  int id = 0;
  int pings = 0;
  std::string said;
  float scaled = 0;

  void OnCreated() override { ++Callbacks::created; }
  void OnEnabled() override { ++Callbacks::enabled; }
  void Ping() { ++pings; }
  void SetId(int value) { id = value; }
  void Say(std::string text) { said = std::move(text); }
  void Scale(float value) { scaled = value; }

  static void Describe(engine::TypeBuilder<Marker>& t) {
    t.Field("id", &Marker::id)
        .Operation("Ping", &Marker::Ping)
        .Operation("SetId", &Marker::SetId)
        .Operation("Say", &Marker::Say)
        .Operation("Scale", &Marker::Scale);
  }
};

// Shares the operation name "Ping" with Marker, so "Class.operation" has something to pick.
class Other : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TestOther";
  int hits = 0;
  void OnCreated() override { ++Callbacks::created; }
  void Ping() { ++hits; }
  static void Describe(engine::TypeBuilder<Other>& t) { t.Field("hits", &Other::hits).Operation("Ping", &Other::Ping); }
};

class AllKinds : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TestAllKinds";
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  engine::Vec3 offset{};
  engine::Ref<engine::GameObject> target;
  engine::Ref<Marker> marker;
  engine::Template spawn;
  engine::Binding onHit;
  engine::List<engine::Ref<engine::GameObject>> objects;
  engine::List<engine::Ref<Marker>> markers;
  engine::List<int> numbers;
  engine::List<float> weights;
  engine::List<std::string> texts;
  engine::List<engine::Template> templates;
  engine::List<engine::Binding> calls;
  engine::List<engine::Vec3> points;

  void OnCreated() override { ++Callbacks::created; }
  void OnEnabled() override { ++Callbacks::enabled; }

  static void Describe(engine::TypeBuilder<AllKinds>& t) {
    t.Field("flag", &AllKinds::flag)
        .Field("count", &AllKinds::count)
        .Field("speed", &AllKinds::speed)
        .Field("label", &AllKinds::label)
        .Field("offset", &AllKinds::offset)
        .Field("target", &AllKinds::target)
        .Field("marker", &AllKinds::marker)
        .Field("spawn", &AllKinds::spawn)
        .Field("onHit", &AllKinds::onHit)
        .Field("objects", &AllKinds::objects)
        .Field("markers", &AllKinds::markers)
        .Field("numbers", &AllKinds::numbers)
        .Field("weights", &AllKinds::weights)
        .Field("texts", &AllKinds::texts)
        .Field("templates", &AllKinds::templates)
        .Field("calls", &AllKinds::calls)
        .Field("points", &AllKinds::points);
  }
};

enum class Form { Robot, Car, Bike, Bee };

}  // namespace scenetest

template <>
struct engine::EnumNames<scenetest::Form> {
  static constexpr EnumName<scenetest::Form> kNames[] = {{"Robot", scenetest::Form::Robot},
                                                         {"Car", scenetest::Form::Car},
                                                         {"Bike", scenetest::Form::Bike},
                                                         {"Bee", scenetest::Form::Bee}};
};

namespace scenetest {

// The kinds beyond numbers, texts and references: screen vectors, rotations, colours, names from
// a set, lists of lists and files of the content folder.
class Looks : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TestLooks";
  engine::Vec2 size{};
  engine::Quat turn{};
  engine::Color tint{};
  Form form = Form::Robot;
  engine::List<engine::List<int>> grid;
  engine::List<engine::List<engine::Ref<engine::GameObject>>> rows;
  engine::List<Form> forms;
  engine::List<engine::Color> palette;
  engine::PictureRef icon;
  engine::SoundRef clip;
  engine::MaterialRef material;
  engine::MeshRef mesh;
  engine::FontRef font;

  static void Describe(engine::TypeBuilder<Looks>& t) {
    t.Field("size", &Looks::size)
        .Field("turn", &Looks::turn)
        .Field("tint", &Looks::tint)
        .Field("form", &Looks::form)
        .Field("grid", &Looks::grid)
        .Field("rows", &Looks::rows)
        .Field("forms", &Looks::forms)
        .Field("palette", &Looks::palette)
        .Field("icon", &Looks::icon)
        .Field("clip", &Looks::clip)
        .Field("material", &Looks::material)
        .Field("mesh", &Looks::mesh)
        .Field("font", &Looks::font);
  }
};

inline void RegisterTestTypes() {
  auto& r = engine::TypeRegistry::Global();
  r.Register<Marker>();
  r.Register<Other>();
  r.Register<AllKinds>();
  r.Register<Looks>();
}

/// A content folder of its own under the temporary directory, removed afterwards. Its folder is
/// called "content", so errors read "content/scenes/X.json" as they do in the game.
class ContentFolder {
 public:
  ContentFolder() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("formshift-scene-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "content" / "scenes");
    std::filesystem::create_directories(root_ / "content" / "templates");
  }
  ~ContentFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  std::filesystem::path Dir() const { return root_ / "content"; }
  std::filesystem::path Root() const { return root_; }
  /// Writes `text` to content/<relative>, making folders as needed.
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = Dir() / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void Remove(const std::string& relative) const { std::filesystem::remove(Dir() / relative); }

 private:
  std::filesystem::path root_;
};

/// Scenes built from JSON text, not played: what the loader makes of a file, or why it refuses it.
/// For a scene in play, start from tests/support/WorldFixture.h.
class SceneTextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    Callbacks::Reset();
  }

  /// Builds from text and fails the test (with the loader's error) when it does not build.
  engine::SceneBuild MustBuild(const std::string& json, const std::string& label = "content/scenes/Test.json") {
    engine::SceneBuild b = library.BuildFromText(world, json, label);
    EXPECT_EQ(b.error, "") << json;
    return b;
  }

  static engine::GameObject* Root(const engine::SceneBuild& b, const std::string& name) {
    for (const auto& r : b.roots) {
      if (r->GetName() == name) return r.get();
    }
    return nullptr;
  }
  /// A root, or an object below it by path ("Garage/Car2/Body").
  static engine::GameObject* At(const engine::SceneBuild& b, const std::string& path) {
    auto slash = path.find('/');
    engine::GameObject* r = Root(b, path.substr(0, slash));
    if (!r || slash == std::string::npos) return r;
    return r->FindChild(path.substr(slash + 1));
  }

  ContentFolder content;
  engine::World world;
  engine::SceneLibrary library{content.Dir()};
};

}  // namespace scenetest
