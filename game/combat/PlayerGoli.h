#pragma once
// The robot's twin shot on foot, from its own muzzles tagged "GoliLocation1" and
// "GoliLocation2", the way the robot faces.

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

 private:
  void FindMuzzles();
};

}  // namespace game
