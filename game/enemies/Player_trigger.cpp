/*
 * In level mode 1 the guns are hidden at start and an enemy staying inside shows the marker.
 */
#include "game/enemies/Player_trigger.h"

#include "game/enemies/EnemyTags.h"
#include "game/state/LevelRun.h"
#include "platform/core/Collider.h"

namespace game {

void Player_trigger::Start() {
  focusOnTarget->SetActive(false);
  // With either gun unset, neither is switched.
  if (gun1 && gun2) {
    const bool shown = LevelRun::levelMode != 1;
    gun1->SetActive(shown);
    gun2->SetActive(shown);
  }
}

void Player_trigger::OnTriggerStay(engine::Collider& other) {
  if (Tagged(other, "Enemy") && LevelRun::levelMode == 1) focusOnTarget->SetActive(true);
}

}  // namespace game
