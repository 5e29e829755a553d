#pragma once
// A kill zone: an enemy that walks in dies (and is counted) by its own kit's death.

#include "platform/core/Behaviour.h"

namespace game {

class enemy_trig : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "enemy_trig";

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<enemy_trig>&) {}
};

}  // namespace game
