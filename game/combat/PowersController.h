#pragma once
// Press counters of the pick-up power buttons: each button stays up for a number of presses,
// then goes; the counters are never reset within the scene.

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

class PowersController : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "PowersController";

  engine::Ref<engine::GameObject> FireButton, FireBallButton, MegicSpellButton;
  engine::Ref<engine::AudioSource> Sound_Fire, Sound_FireBall, Sound_Spell;
  int32_t fireBall = 0, fire = 0, spell = 0;

  void FireBall_Power() { Count(fireBall, *FireBallButton, *Sound_FireBall, 1); }
  void Fire_Power() { Count(fire, *FireButton, *Sound_Fire, 1); }
  void MegicSpell_Power() { Count(spell, *MegicSpellButton, *Sound_Spell, 6); }

  static void Describe(engine::TypeBuilder<PowersController>& t);

 private:
  static void Count(int32_t& counter, engine::GameObject& button, engine::AudioSource& sound, int32_t limit);
};

}  // namespace game
