/*
 * Holds the single storage of the run-wide level numbers, both starting at zero.
 */
#include "game/state/LevelRun.h"

namespace game {

int32_t LevelRun::levelMode = 0;
int32_t LevelRun::LevelEnemies = 0;

}  // namespace game
