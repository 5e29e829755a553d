#pragma once
// A hard melee enemy's hit box: attack effects touch it but cost nothing; only the kit's own
// damage lowers its health (the hit still drops the fraction of a point).

#include "platform/core/Behaviour.h"
#include "platform/kits/EnemyKits.h"

namespace game {

class Dec_health_HardEnemies : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Dec_health_HardEnemies";

  engine::Ref<engine::MeleeEnemyAI> E_controller;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<Dec_health_HardEnemies>& t) {
    t.Field("E_controller", &Dec_health_HardEnemies::E_controller);
  }
};

}  // namespace game
