#include "game/combat/TwinGuns.h"

#include "game/combat/FirePoints.h"
#include "game/state/SaveKeys.h"

namespace game {

/// The form's own marker with the tag; a muzzle found stays bound while it exists, even hidden.
/// The forms share their tags, so a look-up over the scene would bind whichever form came first.
void TwinGuns::FindMuzzles() {
  if (!shoot_1) shoot_1 = FindFirePoint(GetGameObject(), shoot1Tag_);
  if (!shoot_2) shoot_2 = FindFirePoint(GetGameObject(), shoot2Tag_);
}

int TwinGuns::RobotNumber() const { return Read(Prefs(), keys::CurrentItemInPlay); }

void TwinGuns::FireTwinGuns() {
  // One button serves every robot's form; only the form in play answers it.
  if (!GetGameObject().IsActiveInHierarchy()) return;
  FindMuzzles();
  for (Ref<GameObject>* muzzle : {&shoot_1, &shoot_2}) {
    if (!*muzzle) continue;
    const engine::Transform& at = (*muzzle)->GetTransform();
    GameObject& copy = Spawn(particle_Prefabs[RobotNumber()], at.GetPosition(), at.GetRotation());
    shoot_sound->Play();
    Destroy(copy, 1.5);
  }
}

}  // namespace game
