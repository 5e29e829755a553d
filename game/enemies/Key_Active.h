#pragma once
// A mission key: the player reaching it counts one kill, once.

#include "game/enemies/EnemyTags.h"
#include "game/enemies/KillCounter.h"
#include "platform/core/Behaviour.h"

namespace game {

class Key_Active : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Key_Active";

  bool lag_gya = false;

  void OnTriggerEnter(engine::Collider& other) override {
    if (!IsPlayerForm(other) || lag_gya) return;
    KillCounter::kill += 1;
    lag_gya = true;
    Destroy(GetGameObject());
  }

  static void Describe(engine::TypeBuilder<Key_Active>& t) { t.Field("lag_gya", &Key_Active::lag_gya); }
};

}  // namespace game
