#pragma once
// Water is death: the first "Water" the player touches takes all its health, with a splash.

#include "platform/core/Behaviour.h"

namespace game {

class PlayerDead : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "PlayerDead";

  engine::Template DeathParticle;
  bool yes = false;  // the water death has happened

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<PlayerDead>& t) {
    t.Field("DeathParticle", &PlayerDead::DeathParticle).Field("yes", &PlayerDead::yes);
  }
};

}  // namespace game
