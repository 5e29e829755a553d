#include "game/GameTypes.h"

#include "platform/PlatformTypes.h"
#include "platform/core/Reflection.h"

namespace game {

void RegisterGameTypes() {
  engine::RegisterPlatformTypes();
  [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::Global();
}

}  // namespace game
