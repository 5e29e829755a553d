/*
 * Spawns a pair of short-lived shots, one at each muzzle that LateUpdate has bound by tag.
 */
#include "game/combat/PlayerGoli.h"

#include "game/state/SaveKeys.h"

namespace game {

void PlayerGoli::LateUpdate() {
  if (!ShootLocation1) ShootLocation1 = FindWithTag("GoliLocation1");
  if (!ShootLocation2) ShootLocation2 = FindWithTag("GoliLocation2");
}

void PlayerGoli::GoliChlao() {
  // The robot number is read at each press, so it must be a valid index of ShootParticles then,
  // not just at scene start.
  const engine::Template& shot = ShootParticles[Read(Prefs(), keys::CurrentItemInPlay)];
  engine::GameObject& first = Spawn(shot, ShootLocation1->GetTransform().GetPosition(), engine::Quat::Identity());
  engine::GameObject& second = Spawn(shot, ShootLocation2->GetTransform().GetPosition(), engine::Quat::Identity());
  // Each copy is removed after 1.5 s, so repeated presses do not pile up objects.
  Destroy(first, 1.5);
  Destroy(second, 1.5);
}

void PlayerGoli::Describe(engine::TypeBuilder<PlayerGoli>& t) {
  t.Field("ShootParticles", &PlayerGoli::ShootParticles)
      .Field("ShootLocation1", &PlayerGoli::ShootLocation1)
      .Field("ShootLocation2", &PlayerGoli::ShootLocation2)
      .Operation("GoliChlao", &PlayerGoli::GoliChlao);
}

}  // namespace game
