#pragma once
// Melee weapons on the robot's rig: walking into a pick-up shows the pick button, picking puts
// that weapon in the right hand (the one held before lands where the new one lay), and the
// drop button puts the held one back at the robot's feet.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/kits/MeleeManager.h"

namespace game {

using engine::GameObject;
using engine::MeleeWeapon;
using engine::Ref;
using engine::Template;

class Weapon_handling : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Weapon_handling";

  Ref<MeleeWeapon> Weapon1, Weapon2, Weapon3, Weapon4, Weapon5;
  bool holdWeapon = false;
  int32_t WeaponNumber = 0;  // of the last pick-up touched
  Ref<GameObject> DropButton;
  engine::Vec3 WeaponPosition{};  // where the last pick-up touched lay
  Ref<GameObject> Pick;
  int32_t CurrentWeapon = 0;  // held, 0 for none
  Template Instenatiate1, Instenatiate2, Instenatiate3, Instenatiate4, Instenatiate5;
  Ref<GameObject> DestroyWeapon;  // the last pick-up touched

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void pick();
  void Drop();

  static void Describe(engine::TypeBuilder<Weapon_handling>& t);

 private:
  MeleeWeapon& WeaponOf(int n) const;
  const Template& PickUpOf(int n) const;
  void DropCopyOfCurrentAt(engine::Vec3 position);
};

}  // namespace game
