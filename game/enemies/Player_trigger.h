#pragma once
// The player's enemy-nearby marker: shown while an enemy stands in this trigger (melee levels).

#include "platform/core/Behaviour.h"

namespace game {

class Player_trigger : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Player_trigger";

  engine::Ref<engine::GameObject> focusOnTarget;
  engine::Ref<engine::GameObject> gun1;
  engine::Ref<engine::GameObject> gun2;

  void Start() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider&) override { focusOnTarget->SetActive(false); }

  static void Describe(engine::TypeBuilder<Player_trigger>& t) {
    t.Field("focusOnTarget", &Player_trigger::focusOnTarget)
        .Field("gun1", &Player_trigger::gun1)
        .Field("gun2", &Player_trigger::gun2);
  }
};

}  // namespace game
