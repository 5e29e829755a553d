#pragma once
// The bike's twin guns ("Shoot1", "Shoot2") and its pair of missiles ("bike_missile1",
// "bike_missile2"), which are not limited and which their template removes; the fire points are
// the bike's own.

#include "game/combat/TwinGuns.h"

namespace game {

class shoot_handling_bike : public TwinGuns {
 public:
  static constexpr const char* kTypeName = "shoot_handling_bike";

  Ref<GameObject> bike_missile_shoot1;
  Ref<GameObject> bike_missile_shoot2;
  Ref<GameObject> bike_missile_button;                   // has an animation controller
  engine::List<engine::Template> bike_Missile_Particle;  // each robot's missile
  Ref<GameObject> bike;                                  // set at start from the list below
  engine::List<Ref<GameObject>> bikestransformer;        // by robot number

  shoot_handling_bike() : TwinGuns("Shoot1", "Shoot2") {}
  void Start() override;
  void Update() override;
  void bikeShoot() { FireTwinGuns(); }
  void bikemissileshoot();

  static void Describe(engine::TypeBuilder<shoot_handling_bike>& t);
};

}  // namespace game
