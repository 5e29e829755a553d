// The story levels' own enemies in the play scene, on real physics: they stand out of sight of the
// start through the cut-scene and the briefing, chase the robot once it comes near as the street's
// enemies do, and an attack costs them health.

#include <gtest/gtest.h>

#include <string>

#include "platform/kits/ThirdPersonCharacter.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class StoryEnemiesInPlay : public RealPlayScene {};

TEST_F(StoryEnemiesInPlay, TheyWaitOutOfSightUntilPlayThenChaseTheRobotAndAttacksHurtThem) {
  for (int level : {10, 30}) {
    SCOPED_TRACE(level);
    Play(level);
    const std::string enemy = "StoryLevels/Level" + std::to_string(level) + "/FirstGroup/Enemy1";
    auto& robot = At("Robots/Robot1").GetTransform();
    auto apart = [&] { return engine::Vec3::Distance(At(enemy).GetTransform().GetPosition(), robot.GetPosition()); };
    const engine::Vec3 stands = At(enemy).GetTransform().GetPosition();
    EXPECT_GT(apart(), 12) << "out of its sight from the start";
    StartPlaying();  // the cut-scene and the briefing
    EXPECT_EQ(At(enemy).GetTransform().GetPosition(), stands) << "it waited";

    // The robot walks up to within its sight.
    robot.SetPosition(stands + engine::Vec3{0, 0, -9});
    Advance(3);
    EXPECT_LT(apart(), 2.5f) << "it comes for the robot";

    Place("Combat/Shot", At(enemy).GetTransform().GetPosition() + engine::Vec3{0, 0.9f, 0});
    Advance(0.1);
    EXPECT_FLOAT_EQ(Component<engine::ThirdPersonCharacter>(enemy).currentHealth, 85);
  }
}

}  // namespace
}  // namespace game
