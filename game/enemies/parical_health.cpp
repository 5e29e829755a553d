/*
 * Applies attack hits to the MonsterStatus on the same object and runs its death once.
 */
#include "game/enemies/parical_health.h"

#include "game/enemies/EnemyTags.h"
#include "platform/anim/Animator.h"
#include "platform/kits/EnemyKits.h"

namespace game {

void parical_health::OnTriggerEnter(engine::Collider& other) {
  if (!Tagged(other, kAttackTag)) return;
  engine::MonsterStatus& status = GetGameObject().GetComponent<engine::MonsterStatus>().Need();
  status.health -= 20;
  GetGameObject().GetComponent<engine::Animator>()->Play("KB_Hit_m_LowLeft_Weak");
  // From 20 health one hit gives 0 and runs Death; `dead` stops later hits repeating it.
  if (status.health <= 0 && !dead) {
    status.Death();
    dead = true;
  }
}

}  // namespace game
