#pragma once
// The hit rule of traffic cars: whatever enters counts a touch; an attack effect sets the car
// off once it has been touched at least twice since the last time (the first touch after a
// reset never does).

#include <cstdint>

#include "game/enemies/EnemyTags.h"

namespace game {

/// Counts `other` into `firehitCount`; true when the car reacts now (the count is then reset).
inline bool TrafficCarHit(int32_t& firehitCount, const engine::Collider& other) {
  firehitCount += 1;
  if (!Tagged(other, kAttackTag) || firehitCount < 2) return false;
  firehitCount = 0;
  return true;
}

}  // namespace game
