#pragma once
// Wakes a group of enemies when the robot walks in; fires once.

#include "game/enemies/EnemyTags.h"
#include "platform/core/Behaviour.h"

namespace game {

class IsTriggerActive : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "IsTriggerActive";

  engine::Ref<engine::GameObject> TriggerEnemy;

  void OnTriggerEnter(engine::Collider& other) override {
    if (!Tagged(other, "Player")) return;
    TriggerEnemy->SetActive(true);
    GetGameObject().GetComponent<engine::Collider>()->SetEnabled(false);
  }

  static void Describe(engine::TypeBuilder<IsTriggerActive>& t) {
    t.Field("TriggerEnemy", &IsTriggerActive::TriggerEnemy);
  }
};

}  // namespace game
