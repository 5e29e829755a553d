#pragma once
// A shop robot's show: an intro animation, then each of its special attacks with its animation,
// effect and sound. The shop replays it when the player pages back to the robot.

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

class animationsetting : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "animationsetting";
  /// Effects still alive carry this tag; they go before a replay.
  static constexpr const char* kEffectTag = "Explode";

  static bool btn_check;  // not used by code

  std::string A1;  // the intro state
  engine::Ref<engine::GameObject> Btns;
  engine::Ref<engine::GameObject> Player1;
  // Indexed together; the show runs over special_attack_particle, the others at least as long.
  engine::List<engine::Template> special_attack_particle;
  engine::List<engine::Ref<engine::GameObject>> particle_location;
  engine::List<engine::Ref<engine::AudioSource>> particle_sounds;
  engine::List<std::string> special_attack_animation_name;
  engine::List<float> particle_delay;
  bool animation_check = false;

  void Start() override;
  void animationPlay();
  void Destroy_particles();

  static void Describe(engine::TypeBuilder<animationsetting>& t);

 private:
  engine::Routine Delay_anim();
  engine::Routine delay_time();
  void SetOwnCollider(bool enabled);
};

}  // namespace game
