/*
 * Hides the cage and plays the character's clip while kills exactly equal the level's target.
 */
#include "game/enemies/CageDestroy.h"

#include "game/enemies/KillCounter.h"
#include "game/state/LevelRun.h"

namespace game {

void CageDestroy::LateUpdate() {
  if (KillCounter::kill != LevelRun::LevelEnemies) return;
  Cage->SetActive(false);
  anim->GetComponent<engine::Animator>()->Play("mixamo_com2");
}

}  // namespace game
