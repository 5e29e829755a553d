#pragma once
// A health pick-up: a player form touching it takes it away.

#include "game/enemies/EnemyTags.h"
#include "platform/core/Behaviour.h"

namespace game {

class Recover_Health : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Recover_Health";

  void OnTriggerEnter(engine::Collider& other) override {
    if (IsPlayerForm(other)) Destroy(GetGameObject());
  }

  static void Describe(engine::TypeBuilder<Recover_Health>&) {}
};

}  // namespace game
