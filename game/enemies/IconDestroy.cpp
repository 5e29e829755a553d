/*
 * Polls the shared kill count each physics step and clears the icons on an exact match, once, as
 * on_time then blocks it.
 */
#include "game/enemies/IconDestroy.h"

#include "game/enemies/KillCounter.h"
#include "platform/kits/EnemyKits.h"

namespace game {

void IconDestroy::FixedUpdate() {
  if (KillCounter::kill != IconOff || on_time) return;
  for (const engine::Ref<engine::GameObject>* o : {&Bottle1, &Bottle2, &Health}) {
    (*o)->GetComponent<engine::MinimapItem>()->ClearTarget();
  }
  on_time = true;
}

}  // namespace game
