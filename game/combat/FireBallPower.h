#pragma once
// A fireball pick-up: any form of the player touching it reveals the fireball button.

#include "game/combat/PowerPickUps.h"

namespace game {

class FireBallPower : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "FireBallPower";
  engine::Ref<engine::GameObject> FireBallButton;

  void OnTriggerEnter(engine::Collider& other) override { RevealAndGo(*this, other, *FireBallButton); }

  static void Describe(engine::TypeBuilder<FireBallPower>& t) {
    t.Field("FireBallButton", &FireBallPower::FireBallButton);
  }
};

}  // namespace game
