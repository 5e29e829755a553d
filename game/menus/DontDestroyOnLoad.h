#pragma once
// Any other object that must live for the whole run, as the background music does.

#include "game/menus/KeepFirstCopy.h"

namespace game {

class DontDestroyOnLoad : public KeepFirstCopy {
 public:
  static constexpr const char* kTypeName = "DontDestroyOnLoad";
};

}  // namespace game
