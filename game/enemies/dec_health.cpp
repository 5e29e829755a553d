/*
 * Finds the enemy's AI once at start, then routes hits to it.
 */
#include "game/enemies/dec_health.h"

#include <cmath>

#include "game/enemies/EnemyTags.h"

namespace game {

void dec_health::Start() { E_controller = GetGameObject().FindComponentInParent<engine::MeleeEnemyAI>(true); }

void dec_health::OnTriggerEnter(engine::Collider& other) {
  if (!Tagged(other, kAttackTag)) return;
  // Fractions are dropped before the subtraction: 62.7 becomes 62, then 47.
  E_controller->ChangeHealth(static_cast<int>(std::trunc(E_controller->GetCurrentHealth())) - 15);
}

}  // namespace game
