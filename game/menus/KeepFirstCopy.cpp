#include "game/menus/KeepFirstCopy.h"

namespace game {

void KeepFirstCopy::OnCreated() {
  if (GetWorld().FindAllWithTag(GetGameObject().GetTag()).size() > 1) Destroy(GetGameObject());
}

void KeepFirstCopy::Start() {
  // A copy on its way out starts in the frame it goes; it must not be kept.
  if (GetGameObject().IsDestroyRequested()) return;
  GetWorld().KeepAcrossLoads(GetGameObject());
}

}  // namespace game
