/*
 * Turns a traffic car's reaction, as decided by TrafficCarHit, into mission kills by comparing the
 * saved current level with the car's own list.
 */
#include "game/enemies/TrafficCarCounter.h"

#include "game/enemies/KillCounter.h"
#include "game/enemies/TrafficHits.h"
#include "game/state/SaveKeys.h"

namespace game {

void TrafficCarCounter::OnTriggerEnter(engine::Collider& other) {
  if (!TrafficCarHit(firehitCount, other)) return;
  firehitCount = 0;
  const int32_t level = Read(Prefs(), keys::CurrentLevel);
  for (int32_t listed : car_destroy_levls) {
    if (listed == level) KillCounter::kill += 1;
  }
}

}  // namespace game
