#pragma once
// The background music: one object plays for the whole run.

#include "game/menus/KeepFirstCopy.h"

namespace game {

class Dontdestroyonload_sound : public KeepFirstCopy {
 public:
  static constexpr const char* kTypeName = "Dontdestroyonload_sound";
};

}  // namespace game
