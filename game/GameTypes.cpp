#include "game/GameTypes.h"

#include "game/enemies/KillCounter.h"
#include "game/forms/Transformation.h"
#include "game/forms/level_setting.h"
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
}

}  // namespace game
