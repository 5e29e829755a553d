#pragma once
// What a level and a robot are, asked in one place: how many there are, which levels are timed
// and what each one's mission counts. The play controller, the result panel and the content
// check read them here.

#include <cstdint>
#include <string_view>

namespace game {

enum class LevelMission {
  Enemies,     // kill the level's total of enemies
  YellowCars,  // timed: blow up yellow cars
  RedCars,     // timed: blow up red cars
  Ambulances,  // timed: blow up ambulances
  BonusCoins,  // collect coins before the countdown ends
};

struct LevelFacts {
  static constexpr int32_t kLevelCount = 40;
  static constexpr int32_t kRobotCount = 4;

  /// The mission of level `level` (1 to kLevelCount); Enemies for any other number.
  static LevelMission MissionOf(int32_t level);
  /// Driven against the clock from the first second: the car missions.
  static bool IsTimed(int32_t level);
  static bool IsBonusCoin(int32_t level) { return MissionOf(level) == LevelMission::BonusCoins; }
  /// The traffic car counter whose kills a car mission counts ("Car_Yellow"); empty otherwise.
  static std::string_view CounterOf(LevelMission mission);
};

}  // namespace game
