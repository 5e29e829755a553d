#pragma once
// A small world for the Animator: a content folder of its own (real files), test components that
// hold each kind of field and record the operations clips call, and frames of chosen lengths.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/ContentRoot.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace engine {

/// A component with one field of each kind a clip can drive.
class Gauge : public Component {
 public:
  static constexpr const char* kTypeName = "Gauge";
  float level = 0;
  int count = 0;
  bool lit = false;
  Vec2 offset{};
  Vec3 size{};
  Color tint{1, 0, 0, 1};
  std::string label = "kept";

  static void Describe(TypeBuilder<Gauge>& t) {
    t.Field("level", &Gauge::level)
        .Field("count", &Gauge::count)
        .Field("lit", &Gauge::lit)
        .Field("offset", &Gauge::offset)
        .Field("size", &Gauge::size)
        .Field("tint", &Gauge::tint)
        .Field("label", &Gauge::label);
  }
};

/// Records the calls clip events make, in order.
class Recorder : public Component {
 public:
  static constexpr const char* kTypeName = "Recorder";
  std::vector<std::string> calls;

  void Mark() { calls.push_back("Mark"); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  void Say(std::string text) { calls.push_back("Say " + text); }
  void Break() { throw SceneDataError("broken on purpose"); }

  static void Describe(TypeBuilder<Recorder>& t) {
    t.Operation("Mark", &Recorder::Mark)
        .Operation("Count", &Recorder::Count)
        .Operation("Say", &Recorder::Say)
        .Operation("Break", &Recorder::Break);
  }
};

class AnimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlatformTypes();
    TypeRegistry::Global().Register<Gauge>();
    TypeRegistry::Global().Register<Recorder>();
    content_ =
        std::filesystem::temp_directory_path() / ("formshift-anim-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(content_ / "animations");
    ContentRoot::Set(content_);
    AnimationClip::ClearCache();
  }
  void TearDown() override {
    ContentRoot::Set({});
    std::filesystem::remove_all(content_);
  }

  void WriteClip(const std::string& name, const std::string& text) {
    std::filesystem::path file = content_ / "animations" / (name + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  /// An Animator on `object` whose one state `state` plays clip `clip`, started now.
  Animator& PlayClip(GameObject& object, const std::string& state, const std::string& clip) {
    auto& a = object.AddComponent<Animator>();
    a.states = {state};
    a.clips = {clip};
    a.Play(state);
    return a;
  }

  /// Frames that add up to `seconds` of game time, none longer than the engine's cap.
  void Advance(double seconds) {
    while (seconds > 1e-12) {
      double step = std::min(seconds, 0.25);
      world.Frame(step);
      seconds -= step;
    }
  }

  std::filesystem::path content_;
  World world;
  LogCapture log;
};

}  // namespace engine
