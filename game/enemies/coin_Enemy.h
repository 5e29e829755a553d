#pragma once
// A mission coin: the robot on foot collects it for one kill; the other forms pass through.

#include "game/enemies/EnemyTags.h"
#include "game/enemies/KillCounter.h"
#include "platform/core/Behaviour.h"

namespace game {

class coin_Enemy : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "coin_Enemy";

  void OnTriggerEnter(engine::Collider& other) override {
    // Destroy is deferred: the robot's second collider in the same step finds it going.
    if (!Tagged(other, "Player") || GetGameObject().IsDestroyRequested()) return;
    KillCounter::kill += 1;
    Destroy(GetGameObject());
  }

  static void Describe(engine::TypeBuilder<coin_Enemy>&) {}
};

}  // namespace game
