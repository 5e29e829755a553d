// Whole sessions on the real play scene, as the automation scripts play them: the round of all
// eight switches, and the demonstration the game plays when started without a window.

#include <gtest/gtest.h>

#include <sstream>

#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLibrary.h"

namespace game {
namespace {

int Play(const std::string& script, std::string& output) {
  RegisterGameTypes();
  engine::World world;
  KillCounter::ConnectEnemyKits(world);
  engine::PhysicsWorld physics(world);  // the forms stand on the town's ground, as in the game
  // As the game does: the scene's animation clips are found through the content folder.
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  std::ostringstream out;
  engine::ScriptRunner runner(world, out);
  int status = runner.RunFile(script);
  output = out.str();
  return status;
}

TEST(TransformationTour, EverySwitchArrivesWhereItShould) {
  std::string output;
  EXPECT_EQ(Play(std::string(FORMSHIFT_TESTS_DIR) + "/game/forms/transformation_tour.fsa", output),
            engine::kScriptPassed)
      << output;
}

TEST(TransformationTour, TheDemonstrationPlaysThrough) {
  std::string output;
  EXPECT_EQ(Play(std::string(FORMSHIFT_CONTENT_DIR) + "/scripts/demo.fsa", output), engine::kScriptPassed) << output;
  EXPECT_NE(output.find("Done: every form arrived where it should."), std::string::npos) << output;
}

}  // namespace
}  // namespace game
