#pragma once
// A magic-spell pick-up: solid, and taken only by the robot on foot bumping into it.

#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"

namespace game {

class LightPower : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "LightPower";
  engine::Ref<engine::GameObject> MegicSpellButton;

  void OnCollisionEnter(const engine::Collision& collision) override {
    if (!collision.collider) return;
    // The robot's solid collider is on its untagged Body: the form is the object whose rigid body
    // the collider rides on, and that one carries "Player".
    const engine::GameObject& hit = collision.collider->GetGameObject();
    const engine::Rigidbody* body = hit.FindComponentInParent<engine::Rigidbody>(true);
    if (!body || !body->GetGameObject().CompareTag("Player")) return;
    MegicSpellButton->SetActive(true);
    GetGameObject().SetActive(false);
  }

  static void Describe(engine::TypeBuilder<LightPower>& t) {
    t.Field("MegicSpellButton", &LightPower::MegicSpellButton);
  }
};

}  // namespace game
