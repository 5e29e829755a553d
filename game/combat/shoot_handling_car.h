#pragma once
// The car's twin guns, from its own muzzles tagged "Shoot1" and "Shoot2".

#include "game/combat/TwinGuns.h"

namespace game {

class shoot_handling_car : public TwinGuns {
 public:
  static constexpr const char* kTypeName = "shoot_handling_car";

  shoot_handling_car() : TwinGuns("Shoot1", "Shoot2") {}
  void Update() override { FindMuzzles(); }
  /// The fire button.
  void Shoot() { FireTwinGuns(); }

  static void Describe(engine::TypeBuilder<shoot_handling_car>& t) {
    DescribeGuns(t);
    t.Operation("Shoot", &shoot_handling_car::Shoot);
  }
};

}  // namespace game
