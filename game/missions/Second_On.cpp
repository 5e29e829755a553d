/*
 * Polls this object's MinimapItem each frame, and hogya limits the activation to one.
 */
#include "game/missions/Second_On.h"

#include "platform/kits/EnemyKits.h"

namespace game {

void Second_On::LateUpdate() {
  auto* item = GetGameObject().FindComponent<engine::MinimapItem>();
  if (!item) throw engine::SceneDataError("no MinimapItem on this object");
  if (!item->target && !hogya) {
    Second_Enemy->SetActive(true);
    hogya = true;
  }
}

}  // namespace game
