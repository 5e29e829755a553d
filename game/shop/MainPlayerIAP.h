#pragma once
// A shop robot that attacks when tapped; its collider is off until the attack is over, so taps in
// between do nothing.

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

class MainPlayerIAP : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "MainPlayerIAP";

  engine::Template Shoot_Particel;
  engine::Ref<engine::GameObject> Shoot_Position;
  engine::Ref<engine::GameObject> Player;
  std::string Attack;
  float delay = 0;
  engine::Ref<engine::AudioSource> particle_sound;

  void OnTap() override;
  // Called by name after a delay.
  void Shooting_Particel();
  void OnThings();

  static void Describe(engine::TypeBuilder<MainPlayerIAP>& t);
};

}  // namespace game
