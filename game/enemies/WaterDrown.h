#pragma once
// Deep water: the robot that walks in loses the collider that held it up and sinks.

#include "game/enemies/EnemyTags.h"
#include "platform/core/Behaviour.h"

namespace game {

class WaterDrown : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "WaterDrown";

  void OnTriggerEnter(engine::Collider& other) override {
    if (Tagged(other, "Player")) GetWorld().Destroy(other);
  }

  static void Describe(engine::TypeBuilder<WaterDrown>&) {}
};

}  // namespace game
