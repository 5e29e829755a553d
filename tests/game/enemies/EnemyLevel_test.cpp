// A small level of the play scene played by a script, with agents on the real navigation mesh
// and a handful of attack-effect colliders standing in for the player's attacks.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Collider.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/nav/DetourNavigation.h"
#include "platform/scene/SceneLibrary.h"

namespace game {
namespace {

TEST(EnemyLevel, GuardsPatrolDieAndCountWavesComeAndTargetsAreTaken) {
  RegisterGameTypes();
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  engine::World world;
  KillCounter::ConnectEnemyKits(world);
  world.GetServices().SetNavigation(std::make_unique<engine::DetourNavigation>(world));
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  // The attack effects the script touches enemies and targets with, kept across its scene load.
  engine::GameObject& attack = world.CreateObject("Attack");
  world.KeepAcrossLoads(attack);
  for (int i = 1; i <= 8; ++i) {
    engine::GameObject& burst = world.CreateObject("Burst" + std::to_string(i), &attack);
    burst.SetTag("E_Plane");
    burst.AddComponent<engine::Collider>().isTrigger = true;
  }
  std::ostringstream out;
  engine::ScriptRunner runner(world, out);
  const int status = runner.RunFile(std::string(FORMSHIFT_TESTS_DIR) + "/game/enemies/small_level.fsa");
  EXPECT_EQ(status, engine::kScriptPassed) << out.str();
}

}  // namespace
}  // namespace game
