/*
 * Turns a touch on a "Bonus" object into a flag that vGameController polls.
 */
#include "game/missions/Pick_Bonus.h"

#include "platform/core/Collider.h"

namespace game {

bool Pick_Bonus::adding = false;

void Pick_Bonus::Start() { adding = false; }

void Pick_Bonus::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag("Bonus")) return;
  Destroy(other.GetGameObject());
  BonusImage->SetActive(true);
  StartRoutine(add_coins());
}

Routine Pick_Bonus::add_coins() {
  co_await engine::Wait(0.7);
  adding = true;
  // The picture outlasts the flag by this wait, 1.2 s in all.
  co_await engine::Wait(0.5);
  BonusImage->SetActive(false);
}

}  // namespace game
