#include "game/enemies/target_player.h"

#include "game/forms/Transformation.h"

namespace game {

void target_player::Update() {
  switch (Transformation::vehicleNumber) {
    case 0: Target = RobotCamera; break;
    case 1: Target = Car_cam; break;
    case 2: Target = JetCamera; break;
    case 3: Target = BikeCamera; break;
    default: break;  // an unknown form keeps the last camera
  }
  GetTransform().SetPosition(Target->GetTransform().GetPosition());
}

}  // namespace game
