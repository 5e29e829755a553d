// Every level, played as a player starts it, on real physics: nothing hurts the robot during the
// cut-scene and the briefing, and it is still standing a few seconds into play.

#include <gtest/gtest.h>

#include <string>

#include "game/forms/Transformation.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class LevelStarts : public RealPlayScene {};

TEST_F(LevelStarts, TheRobotIsWholeWhenPlayStartsAndStandingThreeSecondsIn) {
  for (int level = 1; level <= 40; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play(level);
    auto& robot = Component<engine::ThirdPersonCharacter>("Robots/Robot1");
    Advance(4);
    Press("PlayHud/cutsceneskipbtnNew");
    Advance(8);
    EXPECT_EQ(robot.currentHealth, 100) << "hurt before play";
    Press("PlayHud/Instruction_Pannel/StartBtn");
    Advance(3);
    EXPECT_GT(robot.currentHealth, 0);
    EXPECT_FALSE(Shown("PlayHud/restoreHealthPanel")) << "the failure prompt is up";
    const char* inPlay = Transformation::vehicleNumber == 1 ? "Canvas/CarInput" : "Canvas/RobotInput";
    EXPECT_TRUE(Shown(inPlay)) << inPlay;
  }
}

}  // namespace
}  // namespace game
