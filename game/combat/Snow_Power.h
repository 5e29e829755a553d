#pragma once
// The snow zone: while the robot stands in it the snow button takes the place of another
// control, which comes back when the robot walks out.

#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"

namespace game {

class Snow_Power : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Snow_Power";
  engine::Ref<engine::GameObject> Snow_Button;
  engine::Ref<engine::GameObject> Weapon;  // what the snow button replaces

  void OnTriggerStay(engine::Collider& other) override {
    if (!other.GetGameObject().CompareTag("Player")) return;
    Snow_Button->SetActive(true);
    Weapon->SetActive(false);
  }
  void OnTriggerExit(engine::Collider& other) override {
    if (!other.GetGameObject().CompareTag("Player")) return;
    Snow_Button->SetActive(false);
    Weapon->SetActive(true);
  }

  static void Describe(engine::TypeBuilder<Snow_Power>& t) {
    t.Field("Snow_Button", &Snow_Power::Snow_Button).Field("Weapon", &Snow_Power::Weapon);
  }
};

}  // namespace game
