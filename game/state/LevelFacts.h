#pragma once
// What a level and a robot are, asked in one place and read from the tables (content/defs
// levels.json and robots.json): how many there are, which levels are timed and what each one's
// mission counts. The play controller, the result panel and the content check read them here.

#include <cstdint>
#include <string>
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
  /// The rows of levels.json and robots.json.
  static int32_t LevelCount();
  static int32_t RobotCount();

  /// The mission of level `level` (its row's "mission"); Enemies for a level with no row.
  static LevelMission MissionOf(int32_t level);
  /// Driven against the clock from the first second (its row's "timed").
  static bool IsTimed(int32_t level);
  static bool IsBonusCoin(int32_t level) { return MissionOf(level) == LevelMission::BonusCoins; }
  /// The level's own story interlude (its row's "story"): the play scene holds the level itself.
  static bool HasStory(int32_t level);
  /// The traffic car counter whose kills a car mission counts ("Car_Yellow"); empty otherwise.
  static std::string_view CounterOf(LevelMission mission);
  /// The mission's name as the table writes it ("YellowCars").
  static std::string_view NameOf(LevelMission mission);
};

}  // namespace game
