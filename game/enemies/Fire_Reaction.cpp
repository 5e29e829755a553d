/*
 * TrafficCarHit decides from the hit count when a contact sets off the blast; then the wreck,
 * effect and coin are spawned where the car stands and the car's parent is hidden.
 */
#include "game/enemies/Fire_Reaction.h"

#include "game/enemies/TrafficHits.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/ParticleSystem.h"

namespace game {

using engine::Quat;
using engine::Vec3;

void Fire_Reaction::Start() {
  parent_1 = GetGameObject().GetParent();
  // An assigned Bomb is kept; the tag lookup only fills an empty one.
  if (!Bomb) Bomb = FindWithTag("Explode");
}

void Fire_Reaction::OnTriggerEnter(engine::Collider& other) {
  if (!TrafficCarHit(firehitCount, other)) return;
  const Vec3 at = GetTransform().GetPosition();
  const Quat turn = GetTransform().GetRotation();
  dumyforCar = &Spawn(spawnCar, at, turn);
  engine::GameObject& blast = Spawn(blastparticle, at, turn);
  Spawn(Coins, at + Vec3{0, 1, 0}, Quat::Identity());
  Bomb->GetComponent<engine::AudioSource>()->Play();
  blast.GetComponent<engine::ParticleSystem>()->Play();
  Destroy(blast, 2);
  Invoke("DestroyThings", 5);
  parent_1->SetActive(false);
  firehitCount = 0;
}

void Fire_Reaction::DestroyThings() {
  // The wreck may already be gone by now.
  if (dumyforCar) Destroy(*dumyforCar);
}

}  // namespace game
