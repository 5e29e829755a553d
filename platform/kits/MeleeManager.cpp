#include "platform/kits/MeleeManager.h"

#include <cmath>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/kits/EnemyKits.h"

namespace engine {

void MeleeWeapon::OnTriggerEnter(Collider& other) {
  // The enemy's own body, where its AI and health are; its hit boxes would count the strike twice.
  MeleeEnemyAI* enemy = other.GetGameObject().FindComponent<MeleeEnemyAI>();
  if (!enemy || enemy->GetCurrentHealth() <= 0) return;
  enemy->ChangeHealth(static_cast<int>(std::trunc(enemy->GetCurrentHealth() - damage)));
}

}  // namespace engine
