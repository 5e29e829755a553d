#pragma once
// A world on the game's real content: load a scene by name, step frames of 1/60 s, find objects
// by path (inactive ones too), press buttons as a player, read the store.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "game/GameTypes.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/ui/Widgets.h"

namespace game::testing {

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
    library_.Install(world_);
  }

  /// Loads at once; its starts run with the first frame, as in the game.
  void Load(const std::string& scene) { ASSERT_TRUE(world_.LoadSceneNow(scene)) << scene; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Frame();
  }
  /// Frames of 1/60 s of real time, rounded to the nearest frame.
  void Advance(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

  engine::GameObject& At(const std::string& path) {
    const auto slash = path.find('/');
    for (engine::GameObject* root : world_.Roots()) {
      if (root->GetName() != path.substr(0, slash)) continue;
      engine::GameObject* found = slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
      if (found) return *found;
    }
    throw std::runtime_error("no object " + path + " in " + world_.GetSceneName());
  }
  bool Shown(const std::string& path) { return At(path).IsActiveInHierarchy(); }

  /// Clicks as a player: only a button that can be pressed now.
  void Press(const std::string& path) {
    auto* button = At(path).FindComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->IsClickable()) << path << " cannot be pressed now";
    button->Click();
  }

  std::string TextAt(const std::string& path) { return At(path).GetComponent<engine::Text>().Need().text; }

  /// The scene's only behaviour of type T.
  template <class T>
  T& The() {
    T* found = nullptr;
    world_.ForEachObject([&](engine::GameObject& o) {
      if (T* t = o.FindComponent<T>()) found = t;
    });
    if (!found) throw std::runtime_error("no behaviour of that type in " + world_.GetSceneName());
    return *found;
  }

  engine::PrefStore& Prefs() { return world_.Prefs(); }

  engine::World world_;
  engine::SceneLibrary library_{FORMSHIFT_CONTENT_DIR};
};

}  // namespace game::testing
