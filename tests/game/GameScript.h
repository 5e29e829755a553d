#pragma once
// Plays an automation script of tests/ in a world set up as the game sets it up: the game's
// types, the content folder, real physics and the scene library.

#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLibrary.h"

namespace game {

/// The runner's exit status; what the script printed goes to `output`.
inline int PlayGameScript(const std::string& script, std::string& output) {
  RegisterGameTypes();
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);  // the buttons' sweeps play their clips
  engine::World world;
  KillCounter::ConnectEnemyKits(world);
  engine::PhysicsWorld physics(world);
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  std::ostringstream out;
  engine::ScriptRunner runner(world, out);
  const int status = runner.RunFile(std::string(FORMSHIFT_TESTS_DIR) + "/" + script);
  output = out.str();
  return status;
}

}  // namespace game
