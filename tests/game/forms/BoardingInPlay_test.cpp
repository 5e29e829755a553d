// The level's jeep in the play scene, on real physics: the robot in its zone gets the drive
// button, boarding swaps the robot for the drivable jeep with its own controls, camera and
// destination, and the jeep drives.

#include <gtest/gtest.h>

#include "platform/core/InputService.h"
#include "platform/core/World.h"
#include "platform/kits/FollowCameras.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class BoardingInPlay : public RealPlayScene {};

TEST_F(BoardingInPlay, TheRobotBoardsTheJeepInItsZoneAndDrivesIt) {
  Play(1);
  StartPlaying();
  engine::Transform& robot = At("Robots/Robot1").GetTransform();
  robot.SetPosition({-82, 0, 37});  // beside the parked jeep, inside its zone
  Advance(0.1);
  ASSERT_TRUE(Shown("Canvas/RobotInput/DriveButton"));
  robot.SetPosition({-82, 0, 30});  // out of it
  Advance(0.1);
  EXPECT_FALSE(Shown("Canvas/RobotInput/DriveButton"));
  robot.SetPosition({-82, 0, 37});
  Advance(0.1);
  Press("Canvas/RobotInput/DriveButton");
  Advance(0.1);

  EXPECT_FALSE(Shown("Robots/Robot1"));
  EXPECT_FALSE(Shown("Canvas/RobotInput"));
  EXPECT_FALSE(Shown("Cameras/RobotCamera"));
  EXPECT_EQ(CountNamed("ParkedJeep"), 0);
  EXPECT_TRUE(Shown("CombatLevel/Jeep"));
  EXPECT_TRUE(Shown("Canvas/JeepInput"));
  EXPECT_TRUE(Shown("Cameras/JeepCamera"));
  EXPECT_EQ(Component<engine::CarFollowCamera>("Cameras/JeepCamera").target.get(), &At("CombatLevel/Jeep"));
  EXPECT_TRUE(Shown("CombatLevel/JeepDestination"));

  const engine::Vec3 parked = At("CombatLevel/Jeep").GetTransform().GetPosition();
  world_.GetServices().GetInput().PressButton("Gas");
  Advance(2);
  world_.GetServices().GetInput().ReleaseButton("Gas");
  const engine::Vec3 driven = At("CombatLevel/Jeep").GetTransform().GetPosition();
  EXPECT_GT(driven.z - parked.z, 3) << "on towards the destination";
  EXPECT_NEAR(driven.x, parked.x, 1);
}

}  // namespace
}  // namespace game
