// Whole levels as a player plays them, by the automation scripts beside this file.

#include <gtest/gtest.h>

#include <sstream>

#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"

namespace game {
namespace {

// Runs an automation script against a new world on the real content and judges it by the script's
// exit status. Types, content root, enemy kits and scene library are all set up before the runner
// starts, because the script loads and plays scenes through them. Every test names one script and
// prints the captured output when the status is not a pass.
int Play(const std::string& script, std::string& output) {
  RegisterGameTypes();
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  engine::World world;
  KillCounter::ConnectEnemyKits(world);
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  std::ostringstream out;
  engine::ScriptRunner runner(world, out);
  int status = runner.RunFile(std::string(FORMSHIFT_TESTS_DIR) + "/game/missions/" + script);
  // Copied whatever the status, so a failing test can show how far the script got.
  output = out.str();
  return status;
}

TEST(MissionScripts, LevelOneFromSelectionToTheCompletePanel) {
  std::string output;
  EXPECT_EQ(Play("level1_complete.fsa", output), engine::kScriptPassed) << output;
}

TEST(MissionScripts, ALostLevelPromptsThenPaysItsKills) {
  std::string output;
  EXPECT_EQ(Play("level_failed.fsa", output), engine::kScriptPassed) << output;
}

TEST(MissionScripts, AStoryLevelFromItsStartToTheReleasedEnemies) {
  std::string output;
  EXPECT_EQ(Play("story_level.fsa", output), engine::kScriptPassed) << output;
}

TEST(MissionScripts, ABonusCoinLevelRunOutByItsCountdown) {
  std::string output;
  EXPECT_EQ(Play("bonus_countdown.fsa", output), engine::kScriptPassed) << output;
}

TEST(MissionScripts, ALevelWonAndItsCompletePanelFullyRevealed) {
  std::string output;
  EXPECT_EQ(Play("level_won_panel.fsa", output), engine::kScriptPassed) << output;
}

}  // namespace
}  // namespace game
