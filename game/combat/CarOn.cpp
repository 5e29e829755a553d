#include "game/combat/CarOn.h"

#include <string>

#include "game/combat/FirePoints.h"
#include "game/state/SaveKeys.h"
#include "platform/anim/Animator.h"

namespace game {

void CarOn::Start() {
  const int robot = Read(Prefs(), keys::CurrentItemInPlay);
  Jet[robot]->SetActive(true);
  Shoot_prefab = Shoot_prefabs[robot];
}

// The car's own fire points: every form shares these tags.
void CarOn::FindFirePoints() {
  if (!shoot_1) shoot_1 = FindFirePoint(GetGameObject(), "Shoot1");
  if (!shoot_2) shoot_2 = FindFirePoint(GetGameObject(), "Shoot2");
  if (!shoot_3) shoot_3 = FindFirePoint(GetGameObject(), "Shoot3");
}

void CarOn::LateUpdate() {
  FindFirePoints();
  counting->text = std::to_string(count);
}

void CarOn::tank_shooting() {
  // One button serves every robot's car; only the car in play answers it.
  if (!GetGameObject().IsActiveInHierarchy()) return;
  FindFirePoints();
  fire_sound->Play();
  // Shells fly the way the cannon faces.
  const engine::Transform& at1 = shoot_1->GetTransform();
  const engine::Transform& at2 = shoot_2->GetTransform();
  GameObject& first = Spawn(Shoot_prefab, at1.GetPosition(), at1.GetRotation());
  GameObject& second = Spawn(Shoot_prefab, at2.GetPosition(), at2.GetRotation());
  Destroy(first, 3.0);
  Destroy(second, 3.0);
}

void CarOn::mizzile_shoot() {
  if (!GetGameObject().IsActiveInHierarchy()) return;
  FindFirePoints();
  // The last missile still flies; only then does the button go.
  if (count-- == 1) Mizzilebutton->SetActive(false);
  GameObject& missile = Spawn(Mizzile_prefab, shoot_3->GetTransform().GetPosition(), GetTransform().GetRotation());
  Mizzilebutton->GetComponent<engine::Animator>()->Play("ClockWise_anim");
  Destroy(missile, 4.0);
}

void CarOn::Describe(engine::TypeBuilder<CarOn>& t) {
  t.Field("Jet", &CarOn::Jet)
      .Field("Shoot_prefabs", &CarOn::Shoot_prefabs)
      .Field("Shoot_prefab", &CarOn::Shoot_prefab)
      .Field("fire_sound", &CarOn::fire_sound)
      .Field("shoot_1", &CarOn::shoot_1)
      .Field("shoot_2", &CarOn::shoot_2)
      .Field("shoot_3", &CarOn::shoot_3)
      .Field("Mizzile_prefab", &CarOn::Mizzile_prefab)
      .Field("Mizzilebutton", &CarOn::Mizzilebutton)
      .Field("count", &CarOn::count)
      .Field("counting", &CarOn::counting)
      .Operation("tank_shooting", &CarOn::tank_shooting)
      .Operation("mizzile_shoot", &CarOn::mizzile_shoot);
}

}  // namespace game
