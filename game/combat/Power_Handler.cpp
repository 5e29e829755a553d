/*
 * Runs timed attacks in two families that share the button sweep and the effect spawning. Start
 * fixes the robot, car, jet and animator by the stored robot number, and LateUpdate binds the
 * eight spawn points. Robot powers play a named animation, wait a time set per power and spawn one
 * effect; rockets skip the animation, wait a fixed half second and spawn two. The handlers return
 * at once, and the rest happens in the routine they start.
 */
#include "game/combat/Power_Handler.h"

#include <utility>

#include "game/state/SaveKeys.h"

namespace game {

using engine::Quat;

void Power_Handler::Start() {
  const int robot = Read(Prefs(), keys::CurrentItemInPlay);
  player = transformer[robot];
  car = car_transformer[robot];
  jet = jet_transformer[robot];
  anim = player->GetComponent<Animator>();
  // Robot r owns buttons 2r and 2r + 1; any other number shows none.
  if (robot >= 0 && robot <= 3) {
    // Robot 3, the highest, shows buttons 6 and 7, so power_btns needs at least eight entries to
    // serve the whole range.
    power_btns[2 * robot]->SetActive(true);
    power_btns[2 * robot + 1]->SetActive(true);
  }
}

void Power_Handler::LateUpdate() {
  // The tags are not uniform: the first two begin with a small p, the other six with a capital.
  // They must match the scene's tags exactly.
  const std::pair<SpawnPoint, const char*> points[] = {
      {&Power_Handler::particle_Obj_1, "particle_Obj_1"}, {&Power_Handler::particle_Obj_2, "particle_Obj_2"},
      {&Power_Handler::particle_Obj_3, "Particle_Obj_3"}, {&Power_Handler::particle_Obj_4, "Particle_Obj_4"},
      {&Power_Handler::particle_Obj_5, "Particle_Obj_5"}, {&Power_Handler::particle_Obj_6, "Particle_Obj_6"},
      {&Power_Handler::particle_Obj_7, "Particle_Obj_7"}, {&Power_Handler::particle_Obj_8, "Particle_Obj_8"},
  };
  for (const auto& [field, tag] : points) {
    // The member pointer lets one loop fill eight separate fields; a field already bound is left
    // alone.
    if (!(this->*field)) this->*field = FindWithTag(tag);
  }
}

void Power_Handler::Sweep(int index) { power_btns[index]->GetComponent<Animator>()->Play("ClockWise_anim"); }

// The same index picks the effect and its lifetime, so the two lists must stay in step. The
// lifetime counts from the spawn, not from the press.
void Power_Handler::SpawnEffect(int index, const GameObject& at, Quat rotation) {
  GameObject& copy = Spawn(particle_prefabs[index], at.GetTransform().GetPosition(), rotation);
  Destroy(copy, destroy_time[index]);
}

void Power_Handler::PressRobotPower(int index) {
  anim->Play(special_attack_names[index]);
  Sweep(index);
}

void Power_Handler::power1(int index) {
  PressRobotPower(index);
  StartRoutine(power_delay1(index));
}

void Power_Handler::power2(int index) {
  PressRobotPower(index);
  StartRoutine(power_delay2(index));
}

// The index is a by-value parameter kept in the routine's own frame, so overlapping presses do not
// disturb each other. With a delay of 1 s and a destroy time of 2 s, the effect shows from 1 s to
// 3 s after the press.
Routine Power_Handler::RobotPower(int index, SpawnPoint point) {
  const float delay = delay_time[index];
  co_await engine::Wait(delay);
  power_sounds[index]->Play();
  SpawnEffect(index, *(this->*point), Quat::Identity());
}

void Power_Handler::Player_Rocket(int index) {
  Sweep(index);
  StartRoutine(power_delay3(index));
}

void Power_Handler::Car_Rocket(int index) {
  Sweep(index);
  StartRoutine(power_delay4(index));
}

void Power_Handler::Jet_Rocket(int index) {
  Sweep(index);
  StartRoutine(power_delay5(index));
}

// Both effects take the rotation of the form, read after the wait, so they face the way the robot,
// car or jet faces by then. RobotPower leaves its effect unrotated.
Routine Power_Handler::Rocket(int index, SpawnPoint form, SpawnPoint first, SpawnPoint second) {
  co_await engine::Wait(0.5);
  power_sounds[index]->Play();
  SpawnEffect(index, *(this->*first), (this->*form)->GetTransform().GetRotation());
  SpawnEffect(index, *(this->*second), (this->*form)->GetTransform().GetRotation());
}

void Power_Handler::Describe(engine::TypeBuilder<Power_Handler>& t) {
  t.Field("player", &Power_Handler::player)
      .Field("car", &Power_Handler::car)
      .Field("jet", &Power_Handler::jet)
      .Field("anim", &Power_Handler::anim)
      .Field("particle_Obj_1", &Power_Handler::particle_Obj_1)
      .Field("particle_Obj_2", &Power_Handler::particle_Obj_2)
      .Field("particle_Obj_3", &Power_Handler::particle_Obj_3)
      .Field("particle_Obj_6", &Power_Handler::particle_Obj_6)
      .Field("particle_Obj_4", &Power_Handler::particle_Obj_4)
      .Field("particle_Obj_7", &Power_Handler::particle_Obj_7)
      .Field("particle_Obj_5", &Power_Handler::particle_Obj_5)
      .Field("particle_Obj_8", &Power_Handler::particle_Obj_8)
      .Field("transformer", &Power_Handler::transformer)
      .Field("car_transformer", &Power_Handler::car_transformer)
      .Field("jet_transformer", &Power_Handler::jet_transformer)
      .Field("power_btns", &Power_Handler::power_btns)
      .Field("particle_prefabs", &Power_Handler::particle_prefabs)
      .Field("special_attack_names", &Power_Handler::special_attack_names)
      .Field("delay_time", &Power_Handler::delay_time)
      .Field("destroy_time", &Power_Handler::destroy_time)
      .Field("power_sounds", &Power_Handler::power_sounds)
      .Operation("power1", &Power_Handler::power1)
      .Operation("power2", &Power_Handler::power2)
      .Operation("Player_Rocket", &Power_Handler::Player_Rocket)
      .Operation("Car_Rocket", &Power_Handler::Car_Rocket)
      .Operation("Jet_Rocket", &Power_Handler::Jet_Rocket);
}

}  // namespace game
