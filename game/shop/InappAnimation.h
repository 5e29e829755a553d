#pragma once
// A tappable shop object with two muzzles: a tap fires both, and the behaviour sits out the next
// taps (disabled) until the shot is over.

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

class InappAnimation : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "InappAnimation";

  engine::Template Shoot_Particel;
  engine::Ref<engine::GameObject> Shoot_Position;
  engine::Ref<engine::GameObject> Shoot_Position1;
  engine::Ref<engine::AudioSource> particle_sound;

  void OnTap() override;
  // Called by name after a delay, or by animation events.
  void Shooting_Particel();
  void Shooting_Particel1();  // the same without the sound
  void OnThings();

  static void Describe(engine::TypeBuilder<InappAnimation>& t);

 private:
  void Fire(bool withSound);
};

}  // namespace game
