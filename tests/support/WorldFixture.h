#pragma once
// The fixture every test of a world in play starts from: one world, stepped by frames of 1/60 s,
// objects found by path (inactive ones too), buttons pressed as a player would. The game's
// fixtures build on it: tests/game/SceneFixture.h loads the real scenes of content/.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Widgets.h"

namespace testing_support {

class WorldFixture : public ::testing::Test {
 protected:
  /// One frame of 1/60 s. A fixture whose frame owes more (requests let finish) overrides it.
  virtual void Frame() { world_.Frame(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Frames of 1/60 s of real time, rounded to the nearest frame; presses happen between frames.
  void Advance(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
  /// Frames until one more physics step has run.
  void StepOnce() {
    const uint64_t steps = world_.GetFixedStepCount();
    while (world_.GetFixedStepCount() == steps) Frame();
  }

  /// A root by name, or an object below one by path ("Canvas/Shop/Buy"), inactive ones included.
  engine::GameObject& At(const std::string& path) const {
    const auto slash = path.find('/');
    for (engine::GameObject* root : world_.Roots()) {
      if (root->GetName() != path.substr(0, slash)) continue;
      engine::GameObject* found = slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
      if (found) return *found;
    }
    throw std::runtime_error("no object " + path + " in " + world_.GetSceneName());
  }
  bool Shown(const std::string& path) const { return At(path).IsActiveInHierarchy(); }
  /// The component of type T on the object at `path`.
  template <class T>
  T& Get(const std::string& path) const {
    T* c = At(path).FindComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  std::string TextAt(const std::string& path) const { return Get<engine::Text>(path).text; }

  /// Clicks as a player: only a button that can be pressed now.
  void Press(const std::string& path) {
    auto* button = At(path).FindComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->IsClickable()) << path << " cannot be pressed now";
    button->Click();
  }

  /// The world's only behaviour of type T.
  template <class T>
  T& The() const {
    T* found = nullptr;
    world_.ForEachObject([&](engine::GameObject& o) {
      if (T* t = o.FindComponent<T>()) found = t;
    });
    if (!found) throw std::runtime_error("no behaviour of that type in " + world_.GetSceneName());
    return *found;
  }

  engine::PrefStore& Prefs() { return world_.Prefs(); }

  engine::World world_;
};

}  // namespace testing_support
