#pragma once
// The robot's twin shot on foot, from the muzzles tagged "GoliLocation1" and "GoliLocation2".

#include "platform/core/Behaviour.h"

namespace game {

class PlayerGoli : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "PlayerGoli";

  engine::List<engine::Template> ShootParticles;  // each robot's shot
  engine::Ref<engine::GameObject> ShootLocation1;
  engine::Ref<engine::GameObject> ShootLocation2;

  void LateUpdate() override;
  void GoliChlao();

  static void Describe(engine::TypeBuilder<PlayerGoli>& t);
};

}  // namespace game
