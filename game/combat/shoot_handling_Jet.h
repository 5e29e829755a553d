#pragma once
// The jet's twin guns, from its own muzzles tagged "Shoot3" and "Shoot4".

#include "game/combat/TwinGuns.h"

namespace game {

class shoot_handling_Jet : public TwinGuns {
 public:
  static constexpr const char* kTypeName = "shoot_handling_Jet";

  shoot_handling_Jet() : TwinGuns("Shoot3", "Shoot4") {}
  void Update() override { FindMuzzles(); }
  /// The fire button.
  void Shoot() { FireTwinGuns(); }

  static void Describe(engine::TypeBuilder<shoot_handling_Jet>& t) {
    DescribeGuns(t);
    t.Operation("Shoot", &shoot_handling_Jet::Shoot);
  }
};

}  // namespace game
