/*
 * The robot's entry makes the swap, disables the trigger's first box and starts a delayed removal.
 */
#include "game/enemies/ObjectTrigger.h"

#include "game/enemies/EnemyTags.h"

namespace game {

void ObjectTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!Tagged(other, "Player")) return;
  Destroy(*OffThing);
  OnThings->SetActive(true);
  // With the box off, walking in again cannot repeat the swap during the 2 s wait.
  for (engine::Collider* c : GetGameObject().GetComponents<engine::Collider>()) {
    if (c->shape == engine::ColliderShape::Box) {
      c->SetEnabled(false);
      break;
    }
  }
  StartRoutine(RemoveSelf());
}

engine::Routine ObjectTrigger::RemoveSelf() {
  co_await engine::Wait(2);
  GetWorld().Destroy(*this);
}

}  // namespace game
