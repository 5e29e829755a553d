// The town's edges, played as a player meets them in the play scene: the Bee at the sky's edge,
// the robot falling off the end of the ground, the car in a building's corner.

#include <gtest/gtest.h>

#include "tests/game/GameScript.h"

namespace game {
namespace {

TEST(WorldEdges, TheBeeStaysInTheTownAndAFallComesBackOrEndsTheLevel) {
  std::string output;
  EXPECT_EQ(PlayGameScript("game/forms/bee_at_the_edge.fsa", output), engine::kScriptPassed) << output;
}

TEST(WorldEdges, ACarInABuildingsCornerBacksOut) {
  std::string output;
  EXPECT_EQ(PlayGameScript("game/forms/car_in_a_corner.fsa", output), engine::kScriptPassed) << output;
}

TEST(WorldEdges, TheRobotOfACarInABuildingsCornerStandsOutside) {
  std::string output;
  EXPECT_EQ(PlayGameScript("game/forms/robot_out_of_a_corner.fsa", output), engine::kScriptPassed) << output;
}

}  // namespace
}  // namespace game
