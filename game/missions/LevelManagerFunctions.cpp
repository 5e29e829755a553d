/*
 * Hands the next-level step to OpenNextLevel and keeps no state.
 */
#include "game/missions/LevelManagerFunctions.h"

#include "game/missions/LevelManager.h"

namespace game {

void LevelManagerFunctions::NextLevelOpen() { OpenNextLevel(GetWorld()); }

}  // namespace game
