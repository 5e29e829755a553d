#pragma once
// A shortcut out of a level: the level counts as won and the game starts again from its first
// scene.

#include "platform/core/Behaviour.h"

namespace game {

class missionComplete : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "missionComplete";

  void LevelComplete();

  static void Describe(engine::TypeBuilder<missionComplete>& t) {
    t.Operation("LevelComplete", &missionComplete::LevelComplete);
  }
};

}  // namespace game
