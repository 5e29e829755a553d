#pragma once
// A world on the game's real content, with the loading screens (which land later) stood in for by
// a loader that takes each straight to the scene it leads to; every scene asked for is recorded.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/base/Log.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/ui/Widgets.h"

namespace game {

class MissionScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
    world_.SetSceneLoader([this](engine::World& w, const std::string& name) {
      requested_.push_back(name);
      // The menus are other scenes' business: a request for one is recorded and goes nowhere.
      if (name == "LoadingMainMenu" || name == "LoadingInapp" || name == "Main_Scene") {
        engine::SceneBuild refused;
        refused.error = "not loaded in these tests";
        return refused;
      }
      return library_.Build(w, LoadingScreenLeadsTo(name));
    });
  }

  static std::string LoadingScreenLeadsTo(const std::string& name) {
    if (name == "LoadingLevelManager") return "LevelSelection";
    if (name == "Loading") return "GamePlay";
    return name;
  }

  /// Loads now and runs the first frame (the starts).
  void Load(const std::string& scene) {
    ASSERT_TRUE(world_.LoadSceneNow(scene)) << scene;
    requested_.clear();
    world_.Frame();
  }

  /// Frames of 1/60 s.
  void Advance(double seconds) {
    for (long i = std::lround(seconds * 60); i > 0; --i) world_.Frame();
  }

  engine::GameObject& At(const std::string& path) const {
    for (engine::GameObject* root : world_.Roots()) {
      auto slash = path.find('/');
      if (root->GetName() != path.substr(0, slash)) continue;
      engine::GameObject* found = slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
      if (found) return *found;
    }
    throw std::runtime_error("no object " + path);
  }
  bool Shown(const std::string& path) const { return At(path).IsActiveInHierarchy(); }

  template <class T>
  T& Component(const std::string& path) const {
    T* c = At(path).FindComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }

  void Press(const std::string& path) {
    auto& button = Component<engine::Button>(path);
    ASSERT_TRUE(button.IsClickable()) << path << " cannot be pressed now";
    button.Click();
  }

  engine::PrefStore& Prefs() { return world_.Prefs(); }

  engine::World world_;
  engine::SceneLibrary library_{FORMSHIFT_CONTENT_DIR};
  std::vector<std::string> requested_;  // scenes asked for since the last Load
};

}  // namespace game
