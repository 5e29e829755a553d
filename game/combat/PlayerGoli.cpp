/*
 * Fires two copies of the current robot's shot, one from each muzzle. LateUpdate binds the muzzles
 * while they are empty, and GoliChlao does so again before using them, because a press can come
 * before the first LateUpdate.
 */
#include "game/combat/PlayerGoli.h"

#include "game/combat/FirePoints.h"
#include "game/state/SaveKeys.h"

namespace game {

// The robot's own muzzles: every robot carries these tags.
void PlayerGoli::FindMuzzles() {
  if (!ShootLocation1) ShootLocation1 = FindFirePoint(GetGameObject(), "GoliLocation1");
  if (!ShootLocation2) ShootLocation2 = FindFirePoint(GetGameObject(), "GoliLocation2");
}

void PlayerGoli::LateUpdate() { FindMuzzles(); }

void PlayerGoli::GoliChlao() {
  // One button serves every robot; only the robot in play answers it.
  if (!GetGameObject().IsActiveInHierarchy()) return;
  FindMuzzles();
  // The saved robot number is a zero-based index, so robot 2 fires the third entry; the list must
  // reach that far.
  const engine::Template& shot = ShootParticles[Read(Prefs(), keys::CurrentItemInPlay)];
  const engine::Transform& at1 = ShootLocation1->GetTransform();
  const engine::Transform& at2 = ShootLocation2->GetTransform();
  engine::GameObject& first = Spawn(shot, at1.GetPosition(), at1.GetRotation());
  engine::GameObject& second = Spawn(shot, at2.GetPosition(), at2.GetRotation());
  // Each copy goes 1.5 s after the press, so repeated shots do not pile up.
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
