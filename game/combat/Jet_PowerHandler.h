#pragma once
// The charged fireball of even-numbered levels: the robot's charge punch, then a fireball
// launched from the launch point that flies for 3 s.

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

using engine::GameObject;
using engine::Ref;

class Jet_PowerHandler : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Jet_PowerHandler";

  engine::List<Ref<GameObject>> Players_List;  // robot models, by robot number
  Ref<GameObject> player_Selected;
  Ref<engine::Animator> Player_animation;
  Ref<GameObject> Location_FB_Particle;  // tagged "Location_Particle_1"; found while empty
  Ref<GameObject> FireBall_Btn1;
  engine::Template FB_particle_Prefab;
  Ref<engine::AudioSource> FireBall_Sound1;

  void Start() override;
  void LateUpdate() override;
  /// The fireball button; nothing limits it.
  void FireBall_Power();

  static void Describe(engine::TypeBuilder<Jet_PowerHandler>& t);

 private:
  engine::Routine Launch();
};

}  // namespace game
