/*
 * Owns the shared count and installs the hooks through which enemy deaths raise it and clear
 * OneByOne::Ok.
 */
#include "game/enemies/KillCounter.h"

#include "game/enemies/OneByOne.h"
#include "platform/kits/EnemyKits.h"

namespace game {

int32_t KillCounter::kill = 0;

void KillCounter::ConnectEnemyKits() {
  engine::EnemyDeathHooks::countKill = [] { kill += 1; };
  engine::EnemyDeathHooks::releaseWave = [] { OneByOne::Ok = false; };
}

}  // namespace game
