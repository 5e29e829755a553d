#pragma once
// A big enemy kept out of play until a player form walks into this trigger.

#include "game/enemies/EnemyTags.h"
#include "platform/core/Behaviour.h"

namespace game {

class BigEnemyActivation : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "BigEnemyActivation";

  engine::Ref<engine::GameObject> BigEnemy;

  void Start() override { BigEnemy->SetActive(false); }
  void OnTriggerEnter(engine::Collider& other) override {
    if (!IsPlayerForm(other)) return;
    Destroy(GetGameObject());
    BigEnemy->SetActive(true);
  }

  static void Describe(engine::TypeBuilder<BigEnemyActivation>& t) {
    t.Field("BigEnemy", &BigEnemyActivation::BigEnemy);
  }
};

}  // namespace game
