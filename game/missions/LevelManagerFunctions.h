#pragma once
// The next-level step alone, for scenes that have no LevelManager.

#include "platform/core/Behaviour.h"

namespace game {

class LevelManagerFunctions : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "LevelManagerFunctions";

  void NextLevelOpen();

  static void Describe(engine::TypeBuilder<LevelManagerFunctions>& t) {
    t.Operation("NextLevelOpen", &LevelManagerFunctions::NextLevelOpen);
  }
};

}  // namespace game
