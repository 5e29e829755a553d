#pragma once
// The robot's two special powers and the rocket powers of the robot, its car and its jet: a
// press plays the attack and sweeps its button, and a moment later the power's effect appears
// at its spawn point with its sound, living a set time. Every press is its own timed routine.

#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

using engine::Animator;
using engine::AudioSource;
using engine::GameObject;
using engine::List;
using engine::Ref;
using engine::Routine;
using engine::Template;

class Power_Handler : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Power_Handler";

  Ref<GameObject> player;  // set at start from the lists below, by the robot number
  Ref<GameObject> car;
  Ref<GameObject> jet;
  Ref<Animator> anim;  // the animation controller on `player`
  // Spawn points, found by tag after every frame's updates while empty.
  Ref<GameObject> particle_Obj_1, particle_Obj_2, particle_Obj_3, particle_Obj_6;
  Ref<GameObject> particle_Obj_4, particle_Obj_7, particle_Obj_5, particle_Obj_8;
  List<Ref<GameObject>> transformer;  // indexed by the robot number
  List<Ref<GameObject>> car_transformer;
  List<Ref<GameObject>> jet_transformer;
  // Parallel lists indexed by the power index each button passes.
  List<Ref<GameObject>> power_btns;
  List<Template> particle_prefabs;
  List<std::string> special_attack_names;
  List<float> delay_time;
  List<float> destroy_time;
  List<Ref<AudioSource>> power_sounds;

  void Start() override;
  void LateUpdate() override;

  // Press handlers; each takes the power index.
  void power1(int index);
  void power2(int index);
  void Player_Rocket(int index);
  void Car_Rocket(int index);
  void Jet_Rocket(int index);

  static void Describe(engine::TypeBuilder<Power_Handler>& t);

 private:
  using SpawnPoint = Ref<GameObject> Power_Handler::*;

  Routine power_delay1(int index) { return RobotPower(index, &Power_Handler::particle_Obj_1); }
  Routine power_delay2(int index) { return RobotPower(index, &Power_Handler::particle_Obj_2); }
  Routine power_delay3(int index) {
    return Rocket(index, &Power_Handler::player, &Power_Handler::particle_Obj_3, &Power_Handler::particle_Obj_6);
  }
  Routine power_delay4(int index) {
    return Rocket(index, &Power_Handler::car, &Power_Handler::particle_Obj_4, &Power_Handler::particle_Obj_7);
  }
  Routine power_delay5(int index) {
    return Rocket(index, &Power_Handler::jet, &Power_Handler::particle_Obj_5, &Power_Handler::particle_Obj_8);
  }

  /// The spawn point is read when the wait ends, so the effect follows the moving robot.
  Routine RobotPower(int index, SpawnPoint point);
  Routine Rocket(int index, SpawnPoint form, SpawnPoint first, SpawnPoint second);
  void PressRobotPower(int index);
  void Sweep(int index);
  void SpawnEffect(int index, const GameObject& at, engine::Quat rotation);
};

}  // namespace game
