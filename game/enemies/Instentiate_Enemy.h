#pragma once
// Puts a copy of its enemy where it stands, as soon as it is loaded.

#include "platform/core/Behaviour.h"

namespace game {

class Instentiate_Enemy : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Instentiate_Enemy";

  engine::Template Enemy;

  void OnCreated() override { Spawn(Enemy, GetTransform().GetPosition(), engine::Quat::Identity()); }

  static void Describe(engine::TypeBuilder<Instentiate_Enemy>& t) { t.Field("Enemy", &Instentiate_Enemy::Enemy); }
};

}  // namespace game
