// Every power, gun and missile of the four robots fired in the play scene on real physics, as a
// script plays it: what appears, and when it is gone.

#include <gtest/gtest.h>

#include <string>

#include "game/GameScript.h"

namespace game {
namespace {

TEST(EveryAttack, EachRobotsPowersGunsAndMissilesAppearAndGoOnTime) {
  std::string output;
  EXPECT_EQ(PlayGameScript("game/combat/every_attack.fsa", output), engine::kScriptPassed) << output;
}

}  // namespace
}  // namespace game
