#pragma once
// A monster's hit box: each attack effect takes 20 of its status health and plays the hit; the
// first hit that leaves it at 0 or less runs its death.

#include "platform/core/Behaviour.h"

namespace game {

class parical_health : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "parical_health";

  bool dead = false;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<parical_health>& t) { t.Field("dead", &parical_health::dead); }
};

}  // namespace game
