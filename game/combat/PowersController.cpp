/*
 * Gives three powers one counting rule without shared state: each handler passes Count its own
 * counter, button, sound and limit.
 */
#include "game/combat/PowersController.h"

namespace game {

// The counter is tested before it rises, so limit + 1 presses sound and the next one hides the
// button silently. With limit 1, presses one and two see 0 and 1 and play; the third sees 2 and
// hides.
void PowersController::Count(int32_t& counter, engine::GameObject& button, engine::AudioSource& sound, int32_t limit) {
  if (counter > limit) {
    button.SetActive(false);
  } else {
    button.SetActive(true);
    sound.Play();
  }
  ++counter;
}

void PowersController::Describe(engine::TypeBuilder<PowersController>& t) {
  t.Field("FireButton", &PowersController::FireButton)
      .Field("FireBallButton", &PowersController::FireBallButton)
      .Field("MegicSpellButton", &PowersController::MegicSpellButton)
      .Field("Sound_Fire", &PowersController::Sound_Fire)
      .Field("Sound_FireBall", &PowersController::Sound_FireBall)
      .Field("Sound_Spell", &PowersController::Sound_Spell)
      .Field("fireBall", &PowersController::fireBall)
      .Field("fire", &PowersController::fire)
      .Field("spell", &PowersController::spell)
      .Operation("FireBall_Power", &PowersController::FireBall_Power)
      .Operation("Fire_Power", &PowersController::Fire_Power)
      .Operation("MegicSpell_Power", &PowersController::MegicSpell_Power);
}

}  // namespace game
