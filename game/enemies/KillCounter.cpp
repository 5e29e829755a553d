#include "game/enemies/KillCounter.h"

#include "game/enemies/OneByOne.h"
#include "platform/core/World.h"

namespace game {

int32_t KillCounter::kill = 0;

void KillCounter::ConnectEnemyKits(engine::World& world) {
  engine::EnemyKitService& kits = world.GetServices().GetEnemyKits();
  kits.playerTags = {"Player", "Player1", "p2"};  // every form the scenes tag as a player
  kits.waveTag = "Enemy";
  kits.onKill = [] { kill += 1; };
  kits.onWaveReleased = [] { OneByOne::Ok = false; };
}

}  // namespace game
