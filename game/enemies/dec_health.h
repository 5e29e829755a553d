#pragma once
// A melee enemy's hit box: each attack effect that touches it costs 15 health.

#include "platform/core/Behaviour.h"
#include "platform/kits/EnemyKits.h"

namespace game {

class dec_health : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "dec_health";

  engine::Ref<engine::MeleeEnemyAI> E_controller;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<dec_health>& t) { t.Field("E_controller", &dec_health::E_controller); }
};

}  // namespace game
