/*
 * Finds the melee AI on a parent at start and, on an attack contact, hands it back its own health
 * truncated.
 */
#include "game/enemies/Dec_health_HardEnemies.h"

#include <cmath>

#include "game/enemies/EnemyTags.h"

namespace game {

void Dec_health_HardEnemies::Start() {
  E_controller = GetGameObject().FindComponentInParent<engine::MeleeEnemyAI>(true);
}

void Dec_health_HardEnemies::OnTriggerEnter(engine::Collider& other) {
  if (!Tagged(other, kAttackTag)) return;
  // For example, 57.8 goes in as 57.
  E_controller->ChangeHealth(static_cast<int>(std::trunc(E_controller->GetCurrentHealth())));
}

}  // namespace game
