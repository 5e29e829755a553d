/*
 * Turns a tap into one burst from two muzzles, followed by a pause. OnTap disables the behaviour
 * and queues the shot by name; Fire spawns both effects and queues OnThings, which enables the
 * behaviour again about 2.1 s after the tap.
 */
#include "game/shop/InappAnimation.h"

namespace game {

void InappAnimation::OnTap() {
  SetEnabled(false);  // a delayed call still fires on a disabled behaviour
  Invoke("Shooting_Particel", 0.1);
}

void InappAnimation::Fire(bool withSound) {
  engine::GameObject& first =
      Spawn(Shoot_Particel, Shoot_Position->GetTransform().GetPosition(), engine::Quat::Identity());
  engine::GameObject& second =
      Spawn(Shoot_Particel, Shoot_Position1->GetTransform().GetPosition(), engine::Quat::Identity());
  if (withSound) particle_sound->Play();
  // Both effects go 1 s after the shot, before OnThings runs at 2 s.
  Destroy(first, 1.0);
  Destroy(second, 1.0);
  Invoke("OnThings", 2.0);
}

void InappAnimation::Shooting_Particel() { Fire(true); }

void InappAnimation::Shooting_Particel1() { Fire(false); }

void InappAnimation::OnThings() { SetEnabled(true); }

// The operation names have to match the strings passed to Invoke.
void InappAnimation::Describe(engine::TypeBuilder<InappAnimation>& t) {
  t.Field("Shoot_Particel", &InappAnimation::Shoot_Particel)
      .Field("Shoot_Position", &InappAnimation::Shoot_Position)
      .Field("Shoot_Position1", &InappAnimation::Shoot_Position1)
      .Field("particle_sound", &InappAnimation::particle_sound)
      .Operation("Shooting_Particel", &InappAnimation::Shooting_Particel)
      .Operation("Shooting_Particel1", &InappAnimation::Shooting_Particel1)
      .Operation("OnThings", &InappAnimation::OnThings);
}

}  // namespace game
