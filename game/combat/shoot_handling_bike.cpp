/*
 * Launches a pair of missiles turned as the bike is. Start picks the bike by robot number, Update
 * looks up fire points still empty, and the button handler spawns from both.
 */
#include "game/combat/shoot_handling_bike.h"

#include "game/combat/FirePoints.h"
#include "platform/anim/Animator.h"

namespace game {

void shoot_handling_bike::Start() { bike = bikestransformer[RobotNumber()]; }

void shoot_handling_bike::Update() {
  FindMuzzles();
  if (!bike_missile_shoot1) bike_missile_shoot1 = FindFirePoint(GetGameObject(), "bike_missile1");
  if (!bike_missile_shoot2) bike_missile_shoot2 = FindFirePoint(GetGameObject(), "bike_missile2");
}

void shoot_handling_bike::bikemissileshoot() {
  // One button serves every robot's bike; only the bike in play answers it.
  if (!GetGameObject().IsActiveInHierarchy()) return;
  // A press may come before this object's first Update, so empty fire points are looked up here
  // before they are dereferenced below.
  Update();
  // The robot number is read afresh at each shot, while the bike stays the one picked at start.
  const engine::Template& missile = bike_Missile_Particle[RobotNumber()];
  // Both missiles take the bike's own rotation, so they start out parallel whichever way the fire
  // points face.
  const engine::Quat rotation = bike->GetTransform().GetRotation();
  Spawn(missile, bike_missile_shoot1->GetTransform().GetPosition(), rotation);
  Spawn(missile, bike_missile_shoot2->GetTransform().GetPosition(), rotation);
  bike_missile_button->GetComponent<engine::Animator>()->Play("ClockWise_anim");
}

void shoot_handling_bike::Describe(engine::TypeBuilder<shoot_handling_bike>& t) {
  DescribeGuns(t);
  t.Field("bike_missile_shoot1", &shoot_handling_bike::bike_missile_shoot1)
      .Field("bike_missile_shoot2", &shoot_handling_bike::bike_missile_shoot2)
      .Field("bike_missile_button", &shoot_handling_bike::bike_missile_button)
      .Field("bike_Missile_Particle", &shoot_handling_bike::bike_Missile_Particle)
      .Field("bike", &shoot_handling_bike::bike)
      .Field("bikestransformer", &shoot_handling_bike::bikestransformer)
      .Operation("bikeShoot", &shoot_handling_bike::bikeShoot)
      .Operation("bikemissileshoot", &shoot_handling_bike::bikemissileshoot);
}

}  // namespace game
