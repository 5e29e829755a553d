#pragma once
// An area that wakes a group of enemies the first time the player enters it.

#include "platform/core/Behaviour.h"

namespace game {

class map_On : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "map_On";

  engine::Ref<engine::GameObject> Enemies;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<map_On>& t) { t.Field("Enemies", &map_On::Enemies); }
};

}  // namespace game
