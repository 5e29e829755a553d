// The south street's launchers in the play scene, on real physics: each of the seven shell movers
// turns its shell to its marker and drives it along the marker's heading; and the enemies' aim
// point sits on the camera of the form in play.

#include <gtest/gtest.h>

#include <string>

#include "game/forms/Transformation.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

using engine::Vec3;

class LaunchersInPlay : public RealPlayScene {};

TEST_F(LaunchersInPlay, EveryShellFlysAlongItsMarker) {
  const char* movers[] = {"Tank_Move_Ball_Car", "Tank_Move_Ball_Jet", "Tank_Move_Ball_Jet1", "Tank_Move_Ball_Player",
                          "Jeep_Move_Ball",     "iap_truck_move_ball", "Heli_fire_iap"};
  Play(1);
  std::vector<Vec3> from;
  for (const char* mover : movers) {
    from.push_back(At(std::string("Enemies/Launchers/Shell_") + mover).GetTransform().GetPosition());
  }
  Advance(1);
  for (std::size_t i = 0; i < std::size(movers); ++i) {
    SCOPED_TRACE(movers[i]);
    engine::Transform& shell = At(std::string("Enemies/Launchers/Shell_") + movers[i]).GetTransform();
    const Vec3 moved = shell.GetPosition() - from[i];
    EXPECT_GT(moved.x, 1) << "east, as its marker points";
    EXPECT_NEAR(moved.y, 0, 0.1);
    EXPECT_NEAR(moved.z, 0, 0.1);
    EXPECT_NEAR(shell.GetForward().x, 1, 1e-3);  // turned to its marker
  }
  Advance(11.1);
  for (const char* mover : movers) EXPECT_EQ(CountNamed(std::string("Shell_") + mover), 0) << mover;
}

TEST_F(LaunchersInPlay, TheAimPointSitsOnTheCameraOfTheFormInPlay) {
  Play(1);
  StartPlaying();
  // It moves with the frame's updates, the cameras after them: it trails a moving camera by a frame.
  auto on = [&](const char* camera) {
    return Vec3::Distance(At("CombatLevel/AimPoint").GetTransform().GetPosition(),
                          At(camera).GetTransform().GetPosition()) < 0.5f;
  };
  Advance(0.1);
  EXPECT_TRUE(on("Cameras/RobotCamera"));
  Press("Canvas/RobotInput/CarButton");
  Advance(1.6);
  ASSERT_EQ(Transformation::vehicleNumber, 1);
  EXPECT_TRUE(on("Cameras/CarCamera"));
  Press("Canvas/CarInput/CarToBeeButton");
  Advance(1.3);
  ASSERT_EQ(Transformation::vehicleNumber, 2);
  EXPECT_TRUE(on("Cameras/BeeCamera"));
}

}  // namespace
}  // namespace game
