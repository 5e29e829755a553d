/*
 * Answers a tap with the robot's attack animation, then its effect and sound. This object's own
 * collider is the lock: OnTap turns it off, Shooting_Particel queues OnThings, and OnThings turns
 * it on again.
 */
#include "game/shop/MainPlayerIAP.h"

#include "platform/anim/Animator.h"
#include "platform/core/Collider.h"

namespace game {

void MainPlayerIAP::OnTap() {
  GetGameObject().GetComponent<engine::Collider>()->SetEnabled(false);
  Player->GetComponent<engine::Animator>()->Play(Attack);
  // With a delay of 0.5 the effect appears at 0.5 s, goes at 1.5 s, and taps count again at 2.5 s.
  Invoke("Shooting_Particel", delay);
}

void MainPlayerIAP::Shooting_Particel() {
  engine::GameObject& effect =
      Spawn(Shoot_Particel, Shoot_Position->GetTransform().GetPosition(), engine::Quat::Identity());
  particle_sound->Play();
  Destroy(effect, 1.0);
  Invoke("OnThings", 2.0);
}

void MainPlayerIAP::OnThings() { GetGameObject().GetComponent<engine::Collider>()->SetEnabled(true); }

void MainPlayerIAP::Describe(engine::TypeBuilder<MainPlayerIAP>& t) {
  t.Field("Shoot_Particel", &MainPlayerIAP::Shoot_Particel)
      .Field("Shoot_Position", &MainPlayerIAP::Shoot_Position)
      .Field("Player", &MainPlayerIAP::Player)
      .Field("Attack", &MainPlayerIAP::Attack)
      .Field("delay", &MainPlayerIAP::delay)
      .Field("particle_sound", &MainPlayerIAP::particle_sound)
      .Operation("Shooting_Particel", &MainPlayerIAP::Shooting_Particel)
      .Operation("OnThings", &MainPlayerIAP::OnThings);
}

}  // namespace game
