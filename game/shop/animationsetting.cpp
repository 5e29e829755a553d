/*
 * Runs a robot's show as a chain of timed routines. Start plays the intro and hides the buttons,
 * Delay_anim brings them back and calls animationPlay, and delay_time then goes through the
 * attacks one by one. A replay enters at animationPlay, skipping the intro. The object's own
 * collider is on only in the pause after each attack and once the show has ended.
 */
#include "game/shop/animationsetting.h"

#include "platform/anim/Animator.h"
#include "platform/core/Collider.h"

namespace game {

bool animationsetting::btn_check = false;

void animationsetting::SetOwnCollider(bool enabled) {
  GetGameObject().GetComponent<engine::Collider>()->SetEnabled(enabled);
}

void animationsetting::Start() {
  SetOwnCollider(false);
  Player1->GetComponent<engine::Animator>()->Play(A1);
  Btns->SetActive(false);
  StartRoutine(Delay_anim());
}

engine::Routine animationsetting::Delay_anim() {
  co_await engine::Wait(1.7);
  Btns->SetActive(true);
  animationPlay();
}

void animationsetting::animationPlay() {
  SetOwnCollider(false);
  animation_check = true;
  // The first attack comes 0.5 s after this call, so about 2.2 s after Start on the first run.
  StartRoutine(delay_time());
}

engine::Routine animationsetting::delay_time() {
  co_await engine::Wait(0.5);
  // With no attacks listed the loop is skipped and the collider stays off.
  for (std::size_t i = 0; i < special_attack_particle.size(); ++i) {
    const auto at = static_cast<long long>(i);
    SetOwnCollider(false);
    Player1->GetComponent<engine::Animator>()->Play(special_attack_animation_name[at]);
    co_await engine::Wait(particle_delay[at]);
    engine::GameObject& effect = Spawn(special_attack_particle[at], particle_location[at]->GetTransform().GetPosition(),
                                       engine::Quat::Identity());
    particle_sounds[at]->Play();
    // The effect lives 2 s and the pause lasts 2.5 s, so it is gone before the next attack begins.
    Destroy(effect, 2.0);
    SetOwnCollider(true);
    co_await engine::Wait(2.5);
  }
}

void animationsetting::Destroy_particles() {
  // The search covers the whole world, so effects with this tag go whichever robot spawned them.
  for (engine::GameObject* effect : GetWorld().FindAllWithTag(kEffectTag)) Destroy(*effect);
  Player1->GetComponent<engine::Collider>()->SetEnabled(false);
}

void animationsetting::Describe(engine::TypeBuilder<animationsetting>& t) {
  t.Field("A1", &animationsetting::A1)
      .Field("Btns", &animationsetting::Btns)
      .Field("Player1", &animationsetting::Player1)
      .Field("special_attack_particle", &animationsetting::special_attack_particle)
      .Field("particle_location", &animationsetting::particle_location)
      .Field("particle_sounds", &animationsetting::particle_sounds)
      .Field("special_attack_animation_name", &animationsetting::special_attack_animation_name)
      .Field("particle_delay", &animationsetting::particle_delay)
      .Field("animation_check", &animationsetting::animation_check)
      .Static("btn_check", &animationsetting::btn_check)
      .Operation("animationPlay", &animationsetting::animationPlay)
      .Operation("Destroy_particles", &animationsetting::Destroy_particles);
}

}  // namespace game
