/*
 * Watches the shared kill count each frame and, while it equals the level's target, hides the cage
 * and plays the captive's clip.
 */
#include "game/enemies/CageDestroy.h"

#include "game/enemies/KillCounter.h"
#include "game/missions/vGameController.h"

namespace game {

void CageDestroy::LateUpdate() {
  if (KillCounter::kill != vGameController::LevelEnemies) return;
  Cage->SetActive(false);
  anim->GetComponent<engine::Animator>()->Play("mixamo_com2");
}

}  // namespace game
