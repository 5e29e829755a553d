#pragma once
// Two run-wide facts of the level controllers (game/missions) that the behaviours under them
// read. They live here, below both, so that an enemy reads them without including a controller:
// the controllers' own names (`LevelManager::levelMode`, `vGameController::LevelEnemies`) are
// references to these, and scripts and scenes keep using those names.

#include <cstdint>

namespace game {

struct LevelRun {
  /// The mode chosen in this run (1: levels 1 to 20, 2: levels 21 to 40), 0 until one is.
  static int32_t levelMode;
  /// Kills the level needs.
  static int32_t LevelEnemies;
};

}  // namespace game
