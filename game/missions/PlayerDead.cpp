#include "game/missions/PlayerDead.h"

#include "platform/core/Collider.h"
#include "platform/kits/ThirdPersonCharacter.h"

namespace game {

void PlayerDead::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag("Water") || yes) return;
  // The player's character sits on this collider's object or above it.
  auto* player = GetGameObject().FindComponentInParent<engine::ThirdPersonCharacter>();
  if (!player) throw engine::SceneDataError("no player character on this object or its parents");
  player->SetHealth(0);
  Spawn(DeathParticle, GetTransform().GetPosition(), engine::Quat::Identity());
  yes = true;
}

}  // namespace game
