#include "game/GameTypes.h"

#include "game/forms/Transformation.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Reflection.h"

namespace game {

void RegisterGameTypes() {
  engine::RegisterPlatformTypes();
  engine::TypeRegistry& r = engine::TypeRegistry::Global();
  r.Register<Transformation>();
}

}  // namespace game
