#pragma once
// One per level layout: puts the player at the level's start point and publishes the level's
// enemy total, which the play controller counts kills against.

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace game {

using engine::GameObject;
using engine::Ref;

class level_setting : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "level_setting";

  /// The enemy total of the current level; keeps the last level's value until the next layout
  /// starts, and is 1 before any has.
  static int32_t enemies_count;

  int32_t enemies = 0;
  Ref<GameObject> GamePlayer;  // the object tagged "Player", found at start
  Ref<GameObject> Position;    // start point: position and rotation given to the player

  void Start() override;
  void FixedUpdate() override;

  static void Describe(engine::TypeBuilder<level_setting>& t);
};

}  // namespace game
