/*
 * Turns the input bytes into a scene inside a fresh World, then clones each root that was built.
 * The first call registers Pin and Holder, mutes the log echo and points ContentRoot at a folder
 * written for this process; later calls reuse that setup. The templates in that folder are written
 * in terms of Pin, Holder and Mode, so their type, field and enum names must change together with
 * the JSON texts. A SceneDataError from a clone is an accepted outcome, while any other exception
 * that escapes ends the run as a crash.
 */
#pragma once
// The scene loader fed any bytes as a scene file: parsing, repeats and ${expr}, references,
// templates (from a small content folder of its own) and every field kind, then a copy of what
// built. Built against a small registry of types of its own, with a field of every kind.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/ContentRoot.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"

namespace fuzzing {

enum class Mode { Walk, Drive, Ride, Fly };

}  // namespace fuzzing

// Stands outside the fuzzing namespace because a specialization must be declared in a namespace
// that encloses engine::EnumNames. It must also come before the first use that would instantiate
// the template for Mode.
template <>
struct engine::EnumNames<fuzzing::Mode> {
  static constexpr EnumName<fuzzing::Mode> kNames[] = {{"Walk", fuzzing::Mode::Walk},
                                                       {"Drive", fuzzing::Mode::Drive},
                                                       {"Ride", fuzzing::Mode::Ride},
                                                       {"Fly", fuzzing::Mode::Fly}};
};

namespace fuzzing {

class Pin : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Pin";
  int n = 0;
  std::string text;
  void Poke() { ++n; }
  void Set(int v) { n = v; }
  void Say(std::string t) { text = std::move(t); }
  void Scale(float) {}
  static void Describe(engine::TypeBuilder<Pin>& t) {
    t.Field("n", &Pin::n)
        .Operation("Poke", &Pin::Poke)
        .Operation("Set", &Pin::Set)
        .Operation("Say", &Pin::Say)
        .Operation("Scale", &Pin::Scale);
  }
};

class Holder : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Holder";
  bool b = false;
  int i = 0;
  // Narrower than i: it holds -128 to 127, so a number such as 300 fits i but not this field.
  int8_t small = 0;
  float f = 0;
  std::string s;
  engine::Vec3 v{};
  engine::Vec2 v2{};
  engine::Quat q{};
  engine::Color c{};
  Mode mode = Mode::Walk;
  engine::Ref<engine::GameObject> o;
  engine::Ref<Pin> pin;
  engine::Ref<Holder> self;
  engine::Template t;
  engine::Binding on;
  engine::List<int> ints;
  engine::List<float> floats;
  engine::List<std::string> texts;
  engine::List<engine::Vec3> points;
  engine::List<engine::Ref<engine::GameObject>> objects;
  engine::List<engine::Ref<Pin>> pins;
  engine::List<engine::Template> templates;
  engine::List<engine::Binding> calls;
  engine::List<engine::Color> colors;
  engine::List<Mode> modes;
  engine::List<engine::List<int>> grid;
  engine::List<engine::List<engine::Ref<engine::GameObject>>> rows;
  engine::List<engine::List<engine::List<engine::Quat>>> cube;
  engine::PictureRef picture;
  engine::SoundRef sound;
  engine::MaterialRef material;
  engine::MeshRef mesh;
  engine::FontRef font;
  engine::List<engine::PictureRef> pictures;

  // The strings are the keys of the scene format: Box.json uses "o", "pin", "rows", "c", "mode"
  // and "picture", Ring.json and Self.json use "t". Renaming one here means changing those texts
  // too.
  static void Describe(engine::TypeBuilder<Holder>& d) {
    d.Field("b", &Holder::b)
        .Field("i", &Holder::i)
        .Field("small", &Holder::small)
        .Field("f", &Holder::f)
        .Field("s", &Holder::s)
        .Field("v", &Holder::v)
        .Field("v2", &Holder::v2)
        .Field("q", &Holder::q)
        .Field("c", &Holder::c)
        .Field("mode", &Holder::mode)
        .Field("o", &Holder::o)
        .Field("pin", &Holder::pin)
        .Field("self", &Holder::self)
        .Field("t", &Holder::t)
        .Field("on", &Holder::on)
        .Field("ints", &Holder::ints)
        .Field("floats", &Holder::floats)
        .Field("texts", &Holder::texts)
        .Field("points", &Holder::points)
        .Field("objects", &Holder::objects)
        .Field("pins", &Holder::pins)
        .Field("templates", &Holder::templates)
        .Field("calls", &Holder::calls)
        .Field("colors", &Holder::colors)
        .Field("modes", &Holder::modes)
        .Field("grid", &Holder::grid)
        .Field("rows", &Holder::rows)
        .Field("cube", &Holder::cube)
        .Field("picture", &Holder::picture)
        .Field("sound", &Holder::sound)
        .Field("material", &Holder::material)
        .Field("mesh", &Holder::mesh)
        .Field("font", &Holder::font)
        .Field("pictures", &Holder::pictures);
  }
};

/// A content folder made once per process: a few templates (nested, self-including, broken) and
/// a few asset files for the content-file fields to find.
inline const std::filesystem::path& FuzzContentFolder() {
  // Removed at exit, so the many processes of the replaying tests leave nothing behind.
  struct Folder {
    std::filesystem::path top;
    std::filesystem::path content;
    // The error_code form reports a failed removal through ec instead of throwing, since an
    // exception leaving a destructor would terminate the process.
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(top, ec);
    }
  };
  // The lambda's result is constructed directly in the static, with no temporary Folder in
  // between. A temporary would run the destructor and delete the files just written.
  static const Folder folder = [] {
    // The process id keeps fuzzers running side by side out of each other's files.
    std::filesystem::path top =
        std::filesystem::temp_directory_path() / ("formshift-fuzz-scene-" + std::to_string(::getpid()));
    std::filesystem::path dir = top / "content";
    // Parent folders are made first because ofstream does not create them. The unnamed stream
    // closes at the end of its statement, so the file is complete when write returns.
    auto write = [&](const std::string& relative, std::string_view text) {
      std::filesystem::path p = dir / relative;
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary) << text;
    };
    write("templates/Box.json", R"({"name": "Box", "components": [{"type": "Holder", "o": "Box/Lid", "pin": "Lid",
      "rows": [["Box/Lid"], ["Box"]], "c": "#ff8800", "mode": "Ride", "picture": "ui/icon.png"}],
      "children": [{"name": "Lid", "components": [{"type": "Pin", "n": 2}]}]})");
    // Ring places Box twice, once as it is and once as B2 with a Holder added, although Box
    // already carries a Holder of its own.
    write("templates/Ring.json", R"({"name": "Ring", "children": [{"instance": "Box"}, {"name": "B2", "instance": "Box",
      "components": [{"type": "Holder", "t": "Box"}]}]})");
    // The field t names the template it sits in, so a loader that followed it without noticing the
    // cycle would never finish.
    write("templates/Self.json", R"({"name": "Self", "components": [{"type": "Holder", "t": "Self"}]})");
    // The letter z is not a hex digit, so this colour cannot be read.
    write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Holder", "c": "#zz"}]})");
    write("ui/icon.png", "png");
    write("sounds/hit.wav", "wav");
    write("materials/steel.json", "{}");
    write("meshes/car.obj", "o");
    write("fonts/Main.ttf", "ttf");
    return Folder{top, dir};
  }();
  return folder.content;
}

inline int FuzzScene(const uint8_t* data, size_t size) {
  // Runs once, on the first input, before any World or SceneLibrary exists.
  static const bool ready = [] {
    engine::Log::SetEcho(false);
    auto& registry = engine::TypeRegistry::Global();
    registry.Register<Pin>();
    registry.Register<Holder>();
    engine::ContentRoot::Set(FuzzContentFolder());
    return true;
  }();
  (void)ready;
  // Locals are destroyed in reverse order: build goes first, then the library, and the world
  // outlives both.
  engine::World world;
  engine::SceneLibrary library(FuzzContentFolder());
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SceneBuild build = library.BuildFromText(world, text, "content/scenes/Fuzz.json");
  // What built is copied as a spawn copies it: through every field's get and set.
  for (const auto& root : build.roots) {
    // The try sits inside the loop, so a root that cannot be copied does not keep the following
    // ones from being tried. Each copy is destroyed before the next root is cloned.
    try {
      std::unique_ptr<engine::GameObject> copy = engine::World::Clone(*root);
    } catch (const engine::SceneDataError&) {
    }
  }
  return 0;
}

}  // namespace fuzzing
