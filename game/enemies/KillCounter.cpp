#include "game/enemies/KillCounter.h"

namespace game {

int32_t KillCounter::kill = 0;

}  // namespace game
