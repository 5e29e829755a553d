#include "game/GameTypes.h"

#include "game/combat/CarOn.h"
#include "game/combat/FireBallPower.h"
#include "game/combat/FireFlamePower.h"
#include "game/combat/Jet_PowerHandler.h"
#include "game/combat/LightPower.h"
#include "game/combat/PlayerGoli.h"
#include "game/combat/Power_Handler.h"
#include "game/combat/PowersController.h"
#include "game/combat/Snow_Power.h"
#include "game/combat/Weapon_Number.h"
#include "game/combat/Weapon_handling.h"
#include "game/combat/move_FireBall.h"
#include "game/combat/shoot_handling_Jet.h"
#include "game/combat/shoot_handling_bike.h"
#include "game/combat/shoot_handling_car.h"
#include "game/enemies/KillCounter.h"
#include "game/forms/BikeTexture.h"
#include "game/forms/Car_Trigger.h"
#include "game/forms/Transformation.h"
#include "game/forms/Vehicle_Activation.h"
#include "game/forms/detection.h"
#include "game/forms/level_setting.h"
#include "game/forms/map_On.h"
#include "game/forms/pick_script.h"
#include "game/missions/LevelManager.h"
#include "game/missions/LevelManagerFunctions.h"
#include "game/missions/MissonStatements.h"
#include "game/missions/Pick_Bonus.h"
#include "game/missions/vGameController.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Reflection.h"

namespace game {

void RegisterGameTypes() {
  engine::RegisterPlatformTypes();
  engine::TypeRegistry& r = engine::TypeRegistry::Global();
  r.Register<Transformation>();
  r.Register<KillCounter>();
  r.Register<level_setting>();
  r.Register<LevelManager>();
  r.Register<LevelManagerFunctions>();
  r.Register<MissonStatements>();
  r.Register<Pick_Bonus>();
  r.Register<vGameController>();
  r.Register<BikeTexture>();
  r.Register<detection>();
  r.Register<pick_script>();
  r.Register<Car_Trigger>();
  r.Register<Vehicle_Activation>();
  r.Register<map_On>();
  r.Register<Power_Handler>();
  r.Register<PowersController>();
  r.Register<FireBallPower>();
  r.Register<FireFlamePower>();
  r.Register<LightPower>();
  r.Register<Snow_Power>();
  r.Register<Jet_PowerHandler>();
  r.Register<move_FireBall>();
  r.Register<shoot_handling_car>();
  r.Register<shoot_handling_bike>();
  r.Register<shoot_handling_Jet>();
  r.Register<CarOn>();
  r.Register<PlayerGoli>();
  r.Register<Weapon_handling>();
  r.Register<Weapon_Number>();
}

}  // namespace game
