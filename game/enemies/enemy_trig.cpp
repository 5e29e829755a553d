/*
 * Hands a collider tagged "Enemy" to the component that fits the level mode: MonsterStatus in mode
 * 2, MeleeEnemyAI in mode 1. With another mode, or no such component, nothing happens to the
 * enemy.
 */
#include "game/enemies/enemy_trig.h"

#include "game/enemies/EnemyTags.h"
#include "game/state/LevelRun.h"
#include "platform/core/Collider.h"
#include "platform/kits/EnemyKits.h"

namespace game {

void enemy_trig::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& enemy = other.GetGameObject();
  if (!Tagged(other, "Enemy")) return;
  if (LevelRun::levelMode == 2) {
    if (auto* status = enemy.FindComponentInParent<engine::MonsterStatus>()) status->Death();
  } else if (LevelRun::levelMode == 1) {
    if (auto* ai = enemy.FindComponentInParent<engine::MeleeEnemyAI>()) ai->ChangeHealth(0);
  }
}

}  // namespace game
