/*
 * Turns a press into a punch at once and a fireball a moment later. Start picks the robot by its
 * stored number and keeps its animator, which FireBall_Power needs. LateUpdate binds the launch
 * point that Launch reads after its wait.
 */
#include "game/combat/Jet_PowerHandler.h"

#include "game/state/SaveKeys.h"

namespace game {

void Jet_PowerHandler::Start() {
  player_Selected = Players_List[Read(Prefs(), keys::CurrentItemInPlay)];
  Player_animation = player_Selected->GetComponent<engine::Animator>();
  // Odd levels leave the button as the scene has it.
  if (Read(Prefs(), keys::CurrentLevelOr1) % 2 == 0) FireBall_Btn1->SetActive(true);
}

void Jet_PowerHandler::LateUpdate() {
  if (!Location_FB_Particle) Location_FB_Particle = FindWithTag("Location_Particle_1");
}

void Jet_PowerHandler::FireBall_Power() {
  Player_animation->Play("ChargePunch");
  StartRoutine(Launch());
}

engine::Routine Jet_PowerHandler::Launch() {
  // The punch gets 0.8 s before the sound and the fireball. The launch point is read after the
  // wait, so the fireball starts where the point is by then.
  co_await engine::Wait(0.8);
  FireBall_Sound1->Play();
  GameObject& copy =
      Spawn(FB_particle_Prefab, Location_FB_Particle->GetTransform().GetPosition(), engine::Quat::Identity());
  // The 3 s run from the spawn, so the fireball goes about 3.8 s after the press.
  Destroy(copy, 3.0);
}

void Jet_PowerHandler::Describe(engine::TypeBuilder<Jet_PowerHandler>& t) {
  t.Field("Players_List", &Jet_PowerHandler::Players_List)
      .Field("player_Selected", &Jet_PowerHandler::player_Selected)
      .Field("Player_animation", &Jet_PowerHandler::Player_animation)
      .Field("Location_FB_Particle", &Jet_PowerHandler::Location_FB_Particle)
      .Field("FireBall_Btn1", &Jet_PowerHandler::FireBall_Btn1)
      .Field("FB_particle_Prefab", &Jet_PowerHandler::FB_particle_Prefab)
      .Field("FireBall_Sound1", &Jet_PowerHandler::FireBall_Sound1)
      .Operation("FireBall_Power", &Jet_PowerHandler::FireBall_Power);
}

}  // namespace game
