#pragma once
// The melee kit's weapons: a weapon model on the robot's rig, and the manager that knows which
// one the right hand holds. Strikes with it are the character controller's business (it swings
// the held weapon instead of the fist); the game only chooses the model and tells the manager.

#include "platform/core/Behaviour.h"

namespace engine {

/// One weapon model kept on the rig; shown while it is the one held. Its collider (a trigger on
/// the same object, off between strikes) is what a strike with it lands with.
class MeleeWeapon : public Component {
 public:
  static constexpr const char* kTypeName = "MeleeWeapon";
  /// Health taken from a melee enemy each strike of it lands on.
  float damage = 10;

  void OnTriggerEnter(Collider& other) override;

  static void Describe(TypeBuilder<MeleeWeapon>& t) { t.Field("damage", &MeleeWeapon::damage); }
};

/// The rig's weapon slots. An empty right hand strikes with the fist.
class MeleeManager : public Component {
 public:
  static constexpr const char* kTypeName = "MeleeManager";
  Ref<MeleeWeapon> rightWeapon;

  static void Describe(TypeBuilder<MeleeManager>& t) { t.Field("rightWeapon", &MeleeManager::rightWeapon); }
};

}  // namespace engine
