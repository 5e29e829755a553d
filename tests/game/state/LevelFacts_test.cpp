// What a level, a robot and their looks are comes from the tables of content/defs: the shipped
// ones answer as the game plays them, another folder's tables answer for that folder, and the
// templates written once per robot or kind take their colours from the same rows.

#include "game/state/LevelFacts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/GameTypes.h"
#include "game/state/GameTables.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/core/Visuals.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(LevelFacts, TheShippedTablesAnswerForEveryLevel) {
  // The tables are looked up under the content root, which is shared by the whole process, so each
  // test sets it before its first question.
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  EXPECT_EQ(LevelFacts::LevelCount(), 40);
  EXPECT_EQ(LevelFacts::RobotCount(), 4);
  int timed = 0, bonus = 0, story = 0;
  for (int32_t level = 1; level <= 40; ++level) {
    // Each answer is a bool added as 0 or 1, so the sums are the numbers of levels of that kind.
    timed += LevelFacts::IsTimed(level);
    bonus += LevelFacts::IsBonusCoin(level);
    story += LevelFacts::HasStory(level);
  }
  EXPECT_EQ(timed, 6);
  EXPECT_EQ(bonus, 4);
  EXPECT_EQ(story, 2);
  EXPECT_EQ(LevelFacts::MissionOf(5), LevelMission::YellowCars);
  EXPECT_EQ(LevelFacts::MissionOf(31), LevelMission::RedCars);
  EXPECT_EQ(LevelFacts::MissionOf(37), LevelMission::Ambulances);
  EXPECT_EQ(LevelFacts::MissionOf(27), LevelMission::BonusCoins);
  EXPECT_EQ(LevelFacts::MissionOf(6), LevelMission::Enemies);
  EXPECT_TRUE(LevelFacts::IsTimed(17));
  EXPECT_FALSE(LevelFacts::IsTimed(18));
  EXPECT_TRUE(LevelFacts::HasStory(30));
  EXPECT_EQ(LevelFacts::MissionOf(41), LevelMission::Enemies);  // no row: a plain level
  // Level 0 lies before the first row, as 41 lies after the last, and gets the plain answer too.
  EXPECT_FALSE(LevelFacts::IsTimed(0));
}

TEST(LevelFacts, AnotherFoldersTablesAnswerForIt) {
  char pattern[] = "/tmp/formshift-defs-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  fs::create_directories(dir / "defs");
  // The file must be complete before the root is set. The temporary stream closes at the end of
  // this statement, which ensures that.
  std::ofstream(dir / "defs" / "levels.json") << R"([{"number": 1, "mission": "Ambulances", "timed": true},
    {"number": 2, "mission": "Flying"}])";
  engine::ContentRoot::Set(dir);
  EXPECT_EQ(LevelFacts::LevelCount(), 2);
  EXPECT_EQ(LevelFacts::RobotCount(), 0);  // no robots table
  EXPECT_EQ(LevelFacts::MissionOf(1), LevelMission::Ambulances);
  EXPECT_TRUE(LevelFacts::IsTimed(1));
  EXPECT_EQ(LevelFacts::MissionOf(2), LevelMission::Enemies);  // a name the game does not know
  // The root goes back to the shipped folder before the temporary one is deleted, so later tests
  // do not inherit a folder that is gone.
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  EXPECT_EQ(LevelFacts::LevelCount(), 40);  // a new folder is read afresh
  fs::remove_all(dir);
}

// The object must carry a Shape itself, as the result is used without a null check.
engine::Color ColorOf(const engine::GameObject& o) { return o.FindComponent<engine::Shape>()->color; }

// Reads the colour with the engine's own conversion, which returns an empty string on success and
// an error text otherwise.
engine::Color Hex(const std::string& text) {
  engine::Color c;
  EXPECT_EQ(engine::ValueTraits<engine::Color>::Set(c, engine::Value(text)), "") << text;
  return c;
}

// Compares red, green and blue within 0.001. Alpha is left out.
void ExpectSame(engine::Color a, engine::Color b, const std::string& what) {
  EXPECT_NEAR(a.r, b.r, 1e-3f) << what;
  EXPECT_NEAR(a.g, b.g, 1e-3f) << what;
  EXPECT_NEAR(a.b, b.b, 1e-3f) << what;
}

TEST(LevelFacts, EachRobotsShotsAndEachCarKindTakeTheirColoursFromTheTables) {
  RegisterGameTypes();
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  engine::World world;
  const nlohmann::json& robots = GameTables::Get("robots");
  for (const char* family : {"Combat/Bullet", "Combat/Shot", "Combat/Shell", "Combat/BikeMissile"}) {
    for (int r = 1; r <= 4; ++r) {
      std::string error;
      engine::GameObject* t = library.LoadTemplate(world, family, {{"robot", r}}, error);
      ASSERT_NE(t, nullptr) << error;
      // The expected name is the last part of the family's path plus the number: "Combat/Bullet"
      // for robot 2 gives "Bullet2".
      const std::string name = fs::path(family).filename().string() + std::to_string(r);
      EXPECT_EQ(t->GetName(), name);
      // Some families have their Shape on the root and others on the first child, so the colour is
      // taken from whichever has it.
      const engine::GameObject* looked = t->FindComponent<engine::Shape>() ? t : &t->GetChild(0);
      // Robots count from 1 and the table's rows from 0, so robot 1 is compared with row 0. The
      // car kinds below are shifted in the same way.
      ExpectSame(ColorOf(*looked), Hex(robots[r - 1]["shot"]), name);
    }
  }
  const nlohmann::json& cars = GameTables::Get("cars");
  for (int kind = 1; kind <= 7; ++kind) {
    std::string error;
    engine::GameObject* t = library.LoadTemplate(world, "Combat/ThrownCar", {{"kind", kind}}, error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->GetName(), "ThrownCar" + std::to_string(kind));
    ExpectSame(ColorOf(*t), Hex(cars[kind - 1]["color"]), t->GetName());
  }
}

}  // namespace
}  // namespace game
