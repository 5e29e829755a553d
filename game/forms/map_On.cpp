/*
 * Colliders without either player tag are ignored and leave the area in place for a later entry.
 */
#include "game/forms/map_On.h"

#include "platform/core/Collider.h"

namespace game {

void map_On::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& o = other.GetGameObject();
  if (!o.CompareTag("Player") && !o.CompareTag("Player1")) return;
  Enemies->SetActive(true);
  Destroy(GetGameObject());  // it fires once
}

}  // namespace game
