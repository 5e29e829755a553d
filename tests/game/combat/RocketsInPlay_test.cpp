// The robot's rockets in the play scene, on real physics: one flown at the target building knocks
// it out for 4 s, and one flown at a town building bursts on its wall.

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/Visuals.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class RocketsInPlay : public RealPlayScene {
 protected:
  void FireFrom(engine::Vec3 at, float yaw) {
    At("Robots/Robot1").GetTransform().SetPositionAndRotation(at, engine::Quat::Euler({0, yaw, 0}));
    Advance(0.1);
    Press("Canvas/RobotInput/PlayerRocketButton");
  }
};

TEST_F(RocketsInPlay, ARocketKnocksTheTargetBuildingOutForFourSeconds) {
  engine::LogCapture log;
  Play(1);
  StartPlaying();
  FireFrom({-52, 0, 6}, 0);  // facing the building at z = 20
  Advance(1.2);
  EXPECT_TRUE(log.Contains("Rocket Hit Building"));
  EXPECT_FALSE(Component<engine::Shape>("Enemies/Targets/Building/Walls").IsEnabled());
  EXPECT_FALSE(Component<engine::Collider>("Enemies/Targets/Building/Walls").IsEnabled());
  Advance(4);
  EXPECT_TRUE(Component<engine::Shape>("Enemies/Targets/Building/Walls").IsEnabled());
}

TEST_F(RocketsInPlay, ARocketBurstsOnATownBuilding) {
  Play(1);
  StartPlaying();
  // Beside level 1's pond (z 10 to 14), facing the building whose wall stands at x = 7 (z 7 to 17).
  FireFrom({0, 0, 15.5f}, 90);
  Advance(0.9);
  EXPECT_GE(CountNamed("RocketImpact"), 1);
}

}  // namespace
}  // namespace game
