#include "game/GameTypes.h"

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
}

}  // namespace game
