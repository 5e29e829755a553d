#pragma once
// A world on the game's real content, with the loading screens (which land later) stood in for by
// a loader that takes each straight to the scene it leads to; every scene asked for is recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "tests/game/SceneFixture.h"

namespace game {

class MissionScenes : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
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
    SceneFixture::Load(scene);
    requested_.clear();
    world_.Frame();
  }

  /// The component of type T on the object at `path`.
  template <class T>
  T& Component(const std::string& path) const {
    return Get<T>(path);
  }

  std::vector<std::string> requested_;  // scenes asked for since the last Load
};

}  // namespace game
