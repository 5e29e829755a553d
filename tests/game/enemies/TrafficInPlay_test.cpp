// Traffic cars in the play scene, on real physics: a fresh car stands the first attack and blows
// up on the second, and on its kind's timed levels that counts as a kill.

#include <gtest/gtest.h>

#include <string>

#include "game/enemies/KillCounter.h"
#include "game/missions/vGameController.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class TrafficInPlay : public RealPlayScene {
 protected:
  /// An attack effect going off inside the car's blast zone; it flies on north, or straight up
  /// where other cars drive ahead of it.
  void Attack(const std::string& car, bool upward = false) {
    Place("Combat/Shot", At(car + "/BlastZone").GetTransform().GetPosition() + engine::Vec3{0, 0.75f, 0},
          upward ? engine::Quat::Euler(-90, 0, 0) : engine::Quat::Identity());
    Advance(0.2);
  }
};

TEST_F(TrafficInPlay, AFreshCarStandsTheFirstAttackAndTheSecondDestroysItAndCountsOnItsLevels) {
  struct Case {
    const char* car;
    int level;  // a level on which the kind counts
    int other;  // one on which it does not
  } cases[] = {{"Enemies/Traffic/Taxi", 3, 5},
               {"Enemies/Traffic/YellowCar", 5, 11},
               {"Enemies/Traffic/YellowCar", 25, 3},
               {"Enemies/Traffic/RedCar", 11, 17},
               {"Enemies/Traffic/RedCar", 31, 5},
               {"Enemies/Traffic/Ambulance", 17, 11},
               {"Enemies/Traffic/Ambulance", 37, 25}};
  for (const Case& c : cases) {
    for (int level : {c.level, c.other}) {
      SCOPED_TRACE(std::string(c.car) + " on level " + std::to_string(level));
      Play(level);
      Advance(1);  // the car has stood in the street a while
      const int before = KillCounter::kill;
      Attack(c.car);
      EXPECT_TRUE(Shown(c.car)) << "the first attack on a fresh car does nothing";
      EXPECT_EQ(KillCounter::kill, before);
      Attack(c.car);
      EXPECT_FALSE(Shown(c.car)) << "the second blows it up";
      EXPECT_EQ(KillCounter::kill, before + (level == c.level ? 1 : 0));
    }
  }
}

TEST_F(TrafficInPlay, OnAYellowCarLevelEachYellowCarDestroyedCountsAndTheTargetWinsIt) {
  Play(5);  // five yellow cars to destroy against the clock
  StartPlaying();
  const std::string traffic = "Missions/Levels/Level5/Traffic/";
  const engine::Vec3 from = At(traffic + "Lane1/Car").GetTransform().GetPosition();
  Advance(2);
  EXPECT_GT(engine::Vec3::Distance(At(traffic + "Lane1/Car").GetTransform().GetPosition(), from), 2.0f)
      << "the level's cars drive their stretch of street";
  EXPECT_FALSE(Shown("Missions/Levels/Level11/Traffic")) << "another level's cars stay away";

  Attack("Enemies/Traffic/RedCar");
  Attack("Enemies/Traffic/RedCar");
  ASSERT_FALSE(Shown("Enemies/Traffic/RedCar"));
  EXPECT_EQ(KillCounter::kill, 0) << "a red car does not count on a yellow-car level";

  for (int car = 1; car <= 5; ++car) {
    SCOPED_TRACE("yellow car " + std::to_string(car));
    const std::string path = traffic + "Lane" + std::to_string(car) + "/Car";
    Attack(path, true);
    EXPECT_TRUE(Shown(path)) << "the first attack on a fresh car does nothing";
    EXPECT_EQ(KillCounter::kill, car - 1);
    Attack(path, true);
    EXPECT_FALSE(Shown(path));
    EXPECT_EQ(KillCounter::kill, car);
    Advance(1);
    EXPECT_EQ(vGameController::MissionComplete, car == 5) << "won exactly at the fifth car";
    EXPECT_EQ(Shown("PlayHud/MCompleteImage"), car == 5);
  }
  EXPECT_TRUE(Shown("Missions/Levels/Level5/Traffic/Lane6/Car")) << "a car to spare is left";
}

TEST_F(TrafficInPlay, EveryCarLevelIsWonByDestroyingItsTargetOfItsOwnCars) {
  struct Case {
    int level;
    int target;
  } cases[] = {{5, 5}, {11, 7}, {17, 5}, {25, 5}, {31, 7}, {37, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Play(c.level);
    StartPlaying();
    const std::string traffic = "Missions/Levels/Level" + std::to_string(c.level) + "/Traffic/Lane";
    for (int car = 1; car <= c.target + 2; ++car) EXPECT_TRUE(Shown(traffic + std::to_string(car) + "/Car"));
    for (int car = 1; car <= c.target; ++car) {
      EXPECT_FALSE(Shown("PlayHud/MCompleteImage")) << "not won before car " << car;
      Attack(traffic + std::to_string(car) + "/Car", true);
      Attack(traffic + std::to_string(car) + "/Car", true);
      Advance(0.5);
    }
    EXPECT_EQ(KillCounter::kill, c.target);
    EXPECT_TRUE(Shown("PlayHud/MCompleteImage"));
  }
}

}  // namespace
}  // namespace game
