// Every power, gun and missile of the four robots fired in the play scene on real physics, as a
// script plays it: what appears, and when it is gone.

#include <gtest/gtest.h>

#include <sstream>

#include "game/GameTypes.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLibrary.h"

namespace game {
namespace {

TEST(EveryAttack, EachRobotsPowersGunsAndMissilesAppearAndGoOnTime) {
  RegisterGameTypes();
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);  // the buttons' sweeps play their clips
  engine::World world;
  engine::PhysicsWorld physics(world);
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  std::ostringstream out;
  engine::ScriptRunner runner(world, out);
  EXPECT_EQ(runner.RunFile(std::string(FORMSHIFT_TESTS_DIR) + "/game/combat/every_attack.fsa"), engine::kScriptPassed)
      << out.str();
}

}  // namespace
}  // namespace game
