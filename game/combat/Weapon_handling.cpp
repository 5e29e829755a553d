#include "game/combat/Weapon_handling.h"

#include "game/combat/Weapon_Number.h"
#include "platform/core/Collider.h"

namespace game {

namespace {
// Guards WeaponOf and PickUpOf, which index their arrays without a range check of their own.
bool IsWeaponNumber(int n) { return n >= 1 && n <= 5; }
}  // namespace

// Weapon numbers start at 1 and the array at 0, so weapon 3 is weapons[2].
MeleeWeapon& Weapon_handling::WeaponOf(int n) const {
  const Ref<MeleeWeapon>* weapons[] = {&Weapon1, &Weapon2, &Weapon3, &Weapon4, &Weapon5};
  return weapons[n - 1]->Need();
}

const Template& Weapon_handling::PickUpOf(int n) const {
  const Template* pickUps[] = {&Instenatiate1, &Instenatiate2, &Instenatiate3, &Instenatiate4, &Instenatiate5};
  return *pickUps[n - 1];
}

void Weapon_handling::Start() {
  for (int n = 1; n <= 5; ++n) WeaponOf(n).GetGameObject().SetActive(false);
}

// The button follows the flag at every physics step, so pick and Drop need only change holdWeapon.
void Weapon_handling::FixedUpdate() { DropButton->SetActive(holdWeapon); }

void Weapon_handling::OnTriggerEnter(engine::Collider& other) {
  GameObject& pickUp = other.GetGameObject();
  if (!pickUp.CompareTag("Weapon")) return;
  Pick->SetActive(true);
  WeaponPosition = pickUp.GetTransform().GetLocalPosition();
  // An object tagged "Weapon" must also carry a Weapon_Number.
  WeaponNumber = pickUp.GetComponent<Weapon_Number>()->Number;
  DestroyWeapon = &pickUp;
}

void Weapon_handling::OnTriggerStay(engine::Collider& other) {
  // A pick-up just taken is still there until the frame ends: it brings the button back no more.
  if (other.GetGameObject().IsDestroyRequested()) return;
  if (other.GetGameObject().CompareTag("Weapon")) Pick->SetActive(true);
}

void Weapon_handling::OnTriggerExit(engine::Collider&) { Pick->SetActive(false); }

// Spawns nothing when CurrentWeapon is 0, as with empty hands.
void Weapon_handling::DropCopyOfCurrentAt(engine::Vec3 position) {
  if (IsWeaponNumber(CurrentWeapon)) Spawn(PickUpOf(CurrentWeapon), position, engine::Quat::Identity());
}

void Weapon_handling::pick() {
  // Nothing in reach (the last pick-up already taken): nothing to take and nothing to drop.
  if (!DestroyWeapon) return;
  const int n = WeaponNumber;
  if (IsWeaponNumber(n)) {
    WeaponOf(n).GetGameObject().SetActive(true);
    GetGameObject().GetComponent<engine::MeleeManager>()->rightWeapon = &WeaponOf(n);
    for (int other = 1; other <= 5; ++other) {
      if (other != n) WeaponOf(other).GetGameObject().SetActive(false);
    }
  }
  // The weapon held before lands where the new one lay; a pick-up of no weapon swaps nothing,
  // or the held weapon would be both in the hand and on the ground.
  if (holdWeapon && IsWeaponNumber(n)) DropCopyOfCurrentAt(WeaponPosition);
  if (!holdWeapon) holdWeapon = true;
  if (IsWeaponNumber(n)) CurrentWeapon = n;
  Destroy(*DestroyWeapon);
  // A destroyed pick-up sends no exit from the trigger: the button goes with it, now.
  DestroyWeapon = nullptr;
  Pick->SetActive(false);
}

void Weapon_handling::Drop() {
  holdWeapon = false;
  for (int n = 1; n <= 5; ++n) WeaponOf(n).GetGameObject().SetActive(false);
  // Must come before CurrentWeapon is cleared, or there would be no number left to choose the copy
  // by.
  DropCopyOfCurrentAt(GetTransform().GetPosition());
  CurrentWeapon = 0;
}

void Weapon_handling::Describe(engine::TypeBuilder<Weapon_handling>& t) {
  t.Field("Weapon1", &Weapon_handling::Weapon1)
      .Field("Weapon2", &Weapon_handling::Weapon2)
      .Field("Weapon3", &Weapon_handling::Weapon3)
      .Field("Weapon4", &Weapon_handling::Weapon4)
      .Field("Weapon5", &Weapon_handling::Weapon5)
      .Field("holdWeapon", &Weapon_handling::holdWeapon)
      .Field("WeaponNumber", &Weapon_handling::WeaponNumber)
      .Field("DropButton", &Weapon_handling::DropButton)
      .Field("WeaponPosition", &Weapon_handling::WeaponPosition)
      .Field("Pick", &Weapon_handling::Pick)
      .Field("CurrentWeapon", &Weapon_handling::CurrentWeapon)
      .Field("Instenatiate1", &Weapon_handling::Instenatiate1)
      .Field("Instenatiate2", &Weapon_handling::Instenatiate2)
      .Field("Instenatiate3", &Weapon_handling::Instenatiate3)
      .Field("Instenatiate4", &Weapon_handling::Instenatiate4)
      .Field("Instenatiate5", &Weapon_handling::Instenatiate5)
      .Field("DestroyWeapon", &Weapon_handling::DestroyWeapon)
      .Operation("pick", &Weapon_handling::pick)
      .Operation("Drop", &Weapon_handling::Drop);
}

}  // namespace game
