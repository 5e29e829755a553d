#pragma once
// A marked enemy: when it dies, a bonus pick-up drops where it fell 2 s later. Only the first
// marked enemy of a scene to die drops one.

#include "platform/core/Behaviour.h"
#include "platform/kits/ThirdPersonCharacter.h"

namespace game {

using engine::Ref;
using engine::Routine;

class Bonus_for_Player : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Bonus_for_Player";

  /// A bonus has dropped in this scene; every marked enemy clears it when it starts.
  static bool onkz;

  /// The enemy's character (its health), on this object or a parent; found at start.
  Ref<engine::ThirdPersonCharacter> E_control;
  engine::Template bonus_thing;

  void Start() override;
  void LateUpdate() override;

  static void Describe(engine::TypeBuilder<Bonus_for_Player>& t) {
    t.Field("E_control", &Bonus_for_Player::E_control)
        .Field("bonus_thing", &Bonus_for_Player::bonus_thing)
        .Static("onkz", &Bonus_for_Player::onkz);
  }

 private:
  Routine give_bonus();
};

}  // namespace game
