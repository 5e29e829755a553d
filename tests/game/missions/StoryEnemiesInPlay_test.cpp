// The story levels' own enemies in the play scene, on real physics: they chase the robot as the
// street's enemies do, and an attack costs them health.

#include <gtest/gtest.h>

#include <string>

#include "platform/kits/ThirdPersonCharacter.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class StoryEnemiesInPlay : public RealPlayScene {};

TEST_F(StoryEnemiesInPlay, TheyChaseTheRobotAndAttacksHurtThem) {
  for (int level : {10, 30}) {
    SCOPED_TRACE(level);
    Play(level);
    const std::string enemy = "StoryLevels/Level" + std::to_string(level) + "/FirstGroup/Enemy1";
    auto apart = [&] {
      return engine::Vec3::Distance(At(enemy).GetTransform().GetPosition(),
                                    At("Robots/Robot1").GetTransform().GetPosition());
    };
    const float before = apart();
    ASSERT_GT(before, 6);
    ASSERT_LT(before, 12);  // within its sight
    Advance(3);
    EXPECT_LT(apart(), 2.5f) << "it comes for the robot";

    StartPlaying();
    Place("Combat/Shot", At(enemy).GetTransform().GetPosition() + engine::Vec3{0, 0.9f, 0});
    Advance(0.1);
    EXPECT_FLOAT_EQ(Component<engine::ThirdPersonCharacter>(enemy).currentHealth, 85);
  }
}

}  // namespace
}  // namespace game
