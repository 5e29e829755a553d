#pragma once
// A fire-flame pick-up: any form of the player touching it reveals the fire-attack button.

#include "game/combat/PowerPickUps.h"

namespace game {

class FireFlamePower : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "FireFlamePower";
  engine::Ref<engine::GameObject> Btn_FireAttack;

  void OnTriggerEnter(engine::Collider& other) override { RevealAndGo(*this, other, *Btn_FireAttack); }

  static void Describe(engine::TypeBuilder<FireFlamePower>& t) {
    t.Field("Btn_FireAttack", &FireFlamePower::Btn_FireAttack);
  }
};

}  // namespace game
