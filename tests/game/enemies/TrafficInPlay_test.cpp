// Traffic cars in the play scene, on real physics: a fresh car stands the first attack and blows
// up on the second, and on its kind's timed levels that counts as a kill.

#include <gtest/gtest.h>

#include <string>

#include "game/enemies/KillCounter.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class TrafficInPlay : public RealPlayScene {
 protected:
  /// An attack effect going off inside the car's blast zone.
  void Attack(const std::string& car) {
    Place("Combat/Shot", At(car + "/BlastZone").GetTransform().GetPosition() + engine::Vec3{0, 0.75f, 0});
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

}  // namespace
}  // namespace game
