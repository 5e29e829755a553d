/*
 * Counts particle hits, stopping effects at 80, 150 and 239.
 */
#include "game/enemies/Jet_Health.h"

#include "game/state/Coins.h"

namespace game {

void Jet_Health::OnParticleHit(engine::GameObject&) {
  particleCount += 1;
  if (particleCount >= 80) {
    Fire_Particle->Stop();
    if (particleCount >= 150) {
      Fire_Particle1->Stop();
      if (particleCount >= 239) Smoke_Particle->Stop();
    }
  }
  // Equality makes the payout happen on hit 240 alone; later hits only raise the count.
  if (particleCount != Current_Health) return;
  Snow_Particles->Play();
  Position->SetActive(true);
  Snow_Position->SetActive(false);
  AddCoins(Prefs(), 200);
}

}  // namespace game
