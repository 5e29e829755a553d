#include "game/enemies/Blast_Trigger.h"

#include "game/enemies/EnemyTags.h"
#include "game/enemies/KillCounter.h"

namespace game {

void Blast_Trigger::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerForm(other)) return;
  // Destroy is deferred to the frame's end: a second collider of the player in the same step
  // would count the blast again.
  if (GetGameObject().IsDestroyRequested()) return;
  On_Object->SetActive(true);
  Blast_particles->Play();
  Blast_particle1->Play();
  blast->Play();
  KillCounter::kill += 1;
  Destroy(*Off_Object);
  Destroy(GetGameObject());
}

}  // namespace game
