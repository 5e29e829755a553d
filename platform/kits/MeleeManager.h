#pragma once
// The melee kit's weapons: a weapon model on the robot's rig, and the manager that knows which
// one the right hand holds. Strikes with it are the character controller's business; the game
// only chooses the model and tells the manager.

#include "platform/core/Behaviour.h"

namespace engine {

/// One weapon model kept on the rig; shown while it is the one held.
class MeleeWeapon : public Component {
 public:
  static constexpr const char* kTypeName = "MeleeWeapon";
  /// Health taken from what a strike of it hits.
  float damage = 10;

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
