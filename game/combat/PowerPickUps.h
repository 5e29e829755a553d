#pragma once
// What the power pick-ups share: a form of the player touching one reveals a power button.

#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"

namespace game {

/// Any of the player's forms: the robot on foot ("Player") or a vehicle ("Player1", "p2").
inline bool IsAnyPlayerForm(const engine::GameObject& o) {
  return o.CompareTag("Player") || o.CompareTag("Player1") || o.CompareTag("p2");
}

/// The fireball and fire-flame pick-ups: reveal the button, and go 0.2 s later.
inline void RevealAndGo(engine::Behaviour& pickUp, const engine::Collider& other, engine::GameObject& button) {
  if (!IsAnyPlayerForm(other.GetGameObject())) return;
  button.SetActive(true);
  pickUp.Destroy(pickUp.GetGameObject(), 0.2);
}

}  // namespace game
