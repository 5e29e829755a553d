/*
 * Each weapon contact costs 4 health, and the health bands choose the effects until zero brings
 * the blast.
 */
#include "game/enemies/CarHealth_dec.h"

#include "game/enemies/EnemyTags.h"
#include "platform/core/Collider.h"

namespace game {

void CarHealth_dec::OnTriggerEnter(engine::Collider& other) {
  if (!Tagged(other, kWeaponTag)) return;
  const int32_t old = Current_Health;
  Current_Health = old - 4;
  // Tests health before the blow: from 100, smoke first plays on the sixth, 80 to 76.
  if (old >= 25 && old <= 83) Smoke_Particle->Play();
  if (Current_Health >= 2 && Current_Health <= 19) {
    Smoke_Particle->Play();
    Fire_Particle->Play();
  }
  // Exactly zero is reached, since 100 is 25 blows of 4.
  if (Current_Health != 0) return;
  Blast_particles->Play();
  On_Object->SetActive(true);
  for (engine::Collider* c : GetGameObject().GetComponents<engine::Collider>()) {
    if (c->shape == engine::ColliderShape::Box) {
      c->SetEnabled(false);  // no further blows arrive
      break;
    }
  }
  Destroy(*Off_Object);
  Smoke_Particle->Stop();
  Fire_Particle->Stop();
  Finish_Point->SetActive(true);
}

}  // namespace game
