#include "game/combat/TwinGuns.h"

#include "game/state/SaveKeys.h"

namespace game {

/// Any active object with the tag; a muzzle found stays bound while it exists, even hidden.
void TwinGuns::FindMuzzles(const char* tag1, const char* tag2) {
  if (!shoot_1) shoot_1 = FindWithTag(tag1);
  if (!shoot_2) shoot_2 = FindWithTag(tag2);
}

int TwinGuns::RobotNumber() const { return Read(Prefs(), keys::CurrentItemInPlay); }

void TwinGuns::FireTwinGuns() {
  for (Ref<GameObject>* muzzle : {&shoot_1, &shoot_2}) {
    if (!*muzzle) continue;
    GameObject& copy =
        Spawn(particle_Prefabs[RobotNumber()], (*muzzle)->GetTransform().GetPosition(), engine::Quat::Identity());
    shoot_sound->Play();
    Destroy(copy, 1.5);
  }
}

}  // namespace game
