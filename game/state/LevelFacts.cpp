#include "game/state/LevelFacts.h"

namespace game {

LevelMission LevelFacts::MissionOf(int32_t level) {
  switch (level) {
    case 5:
    case 25: return LevelMission::YellowCars;
    case 11:
    case 31: return LevelMission::RedCars;
    case 17:
    case 37: return LevelMission::Ambulances;
    case 4:
    case 12:
    case 27:
    case 35: return LevelMission::BonusCoins;
    default: return LevelMission::Enemies;
  }
}

bool LevelFacts::IsTimed(int32_t level) {
  const LevelMission m = MissionOf(level);
  return m == LevelMission::YellowCars || m == LevelMission::RedCars || m == LevelMission::Ambulances;
}

std::string_view LevelFacts::CounterOf(LevelMission mission) {
  switch (mission) {
    case LevelMission::YellowCars: return "Car_Yellow";
    case LevelMission::RedCars: return "Car_color_Red_Destroy";
    case LevelMission::Ambulances: return "Car_color_Ambulance_Destroy";
    default: return {};
  }
}

}  // namespace game
