/*
 * Answers questions about levels and robots from the "levels" and "robots" tables, and ties each
 * mission to its name and to the component that counts it. Each answer is looked up through
 * GameTables when asked, so it follows a changed content folder. Missing or ill-typed data falls
 * back to a plain value: a count of 0, a false flag or the Enemies mission.
 */
#include "game/state/LevelFacts.h"

#include <array>

#include "game/state/GameTables.h"

namespace game {

namespace {

// Read in both directions, by MissionOf and NameOf. The texts must match the table's "mission"
// values exactly, including case.
constexpr std::array<std::pair<LevelMission, std::string_view>, 5> kMissions{{
    {LevelMission::Enemies, "Enemies"},
    {LevelMission::YellowCars, "YellowCars"},
    {LevelMission::RedCars, "RedCars"},
    {LevelMission::Ambulances, "Ambulances"},
    {LevelMission::BonusCoins, "BonusCoins"},
}};

// Only a JSON true counts; 1 or "true" reads as false.
bool Flag(int32_t level, const char* key) {
  const nlohmann::json* row = GameTables::Row("levels", "number", level);
  if (!row) return false;
  auto it = row->find(key);
  return it != row->end() && it->is_boolean() && it->get<bool>();
}

int32_t Rows(std::string_view table) {
  const nlohmann::json& rows = GameTables::Get(table);
  return rows.is_array() ? static_cast<int32_t>(rows.size()) : 0;
}

}  // namespace

int32_t LevelFacts::LevelCount() { return Rows("levels"); }
int32_t LevelFacts::RobotCount() { return Rows("robots"); }

LevelMission LevelFacts::MissionOf(int32_t level) {
  const nlohmann::json* row = GameTables::Row("levels", "number", level);
  // The key is tested first because operator[] on a const object requires it to exist.
  if (!row || !row->contains("mission") || !(*row)["mission"].is_string()) return LevelMission::Enemies;
  const std::string& name = (*row)["mission"].get_ref<const std::string&>();
  for (const auto& [mission, text] : kMissions) {
    if (text == name) return mission;
  }
  return LevelMission::Enemies;
}

bool LevelFacts::IsTimed(int32_t level) { return Flag(level, "timed"); }
bool LevelFacts::HasStory(int32_t level) { return Flag(level, "story"); }

std::string_view LevelFacts::CounterOf(LevelMission mission) {
  switch (mission) {
    case LevelMission::YellowCars: return "Car_Yellow";
    case LevelMission::RedCars: return "Car_color_Red_Destroy";
    case LevelMission::Ambulances: return "Car_color_Ambulance_Destroy";
    // An empty name means no single component counts the mission; CountFor then accepts all its
    // kinds of kill.
    default: return {};
  }
}

std::string_view LevelFacts::NameOf(LevelMission mission) {
  for (const auto& [m, text] : kMissions) {
    if (m == mission) return text;
  }
  return "Enemies";
}

}  // namespace game
