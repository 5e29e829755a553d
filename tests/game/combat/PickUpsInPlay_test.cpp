// The level's power pick-ups in the play scene, on real physics: the magic spell is taken by
// walking into it, and the buttons the pick-ups and the snow zone bring up fire their power from
// the robot in play, whichever robot it is.

#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/InputService.h"
#include "platform/core/World.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

class PickUpsInPlay : public RealPlayScene {
 protected:
  /// The copies of `name` within `reach` of `near`.
  int CopiesNear(const std::string& name, Vec3 near, float reach) {
    int n = 0;
    world_.ForEachObject([&](GameObject& o) {
      if (o.GetName() == name && !o.IsDestroyRequested() &&
          Vec3::Distance(o.GetTransform().GetPosition(), near) <= reach) {
        ++n;
      }
    });
    return n;
  }
  Vec3 RobotAt(int robot) { return At("Robots/Robot" + std::to_string(robot)).GetTransform().GetPosition(); }
};

TEST_F(PickUpsInPlay, TheMagicSpellIsTakenByWalkingIntoIt) {
  Play(1);
  StartPlaying();
  ASSERT_FALSE(Shown("Canvas/RobotInput/MegicSpellButton"));
  // Three metres short of the pick-up, walking straight at it: the stick walks along the camera,
  // which is let settle behind the robot first.
  const Vec3 spell = At("CombatLevel/SpellPickUp").GetTransform().GetPosition();
  At("Robots/Robot1").GetTransform().SetPosition(spell - Vec3{0, 0, 3});
  Advance(1);
  Vec3 ahead = At("Cameras/RobotCamera").GetTransform().GetForward();
  ahead.y = 0;
  ahead = ahead.Normalized();
  At("Robots/Robot1").GetTransform().SetPosition(spell - ahead * 3.0f);
  Advance(0.1);
  world_.GetServices().GetInput().SetAxis("JoyStick1", {0, 1});
  Advance(0.2);
  EXPECT_TRUE(Shown("CombatLevel/SpellPickUp"));  // not there yet
  Advance(2.5);
  world_.GetServices().GetInput().SetAxis("JoyStick1", {0, 0});
  EXPECT_TRUE(Shown("Canvas/RobotInput/MegicSpellButton"));
  EXPECT_FALSE(Shown("CombatLevel/SpellPickUp"));
}

TEST_F(PickUpsInPlay, TheFlameAndSpellButtonsFireTheirPowerFromTheRobotInPlay) {
  struct Case {
    const char* pickUp;
    const char* button;
    const char* effect;
  } cases[] = {{"CombatLevel/FlamePickUp", "Canvas/RobotInput/FireButton", "Power0"},
               {"CombatLevel/SpellPickUp", "Canvas/RobotInput/MegicSpellButton", "Power2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Play(1, 3);  // robot 4: neither effect is one of its own powers
    StartPlaying();
    // The robot stands where the pick-up lies: the flame's trigger and the spell's solid body both
    // meet it as the physics finds them.
    At("Robots/Robot4").GetTransform().SetPosition(At(c.pickUp).GetTransform().GetPosition() + Vec3{0, 0, -0.6f});
    Advance(0.3);
    ASSERT_TRUE(Shown(c.button));
    Press(c.button);
    EXPECT_EQ(Component<engine::Animator>(c.button).CurrentState(), "ClockWise_anim");
    Advance(1.0);
    EXPECT_EQ(CopiesNear(c.effect, RobotAt(4), 4), 1);
  }
}

TEST_F(PickUpsInPlay, TheSnowButtonFiresTheSnowPowerForEveryRobot) {
  for (int robot = 1; robot <= 4; ++robot) {
    SCOPED_TRACE(robot);
    Play(1, robot - 1);
    StartPlaying();
    const std::string rig = "Robots/Robot" + std::to_string(robot);
    Touch(rig, "CombatLevel/SnowZone");
    Advance(0.1);
    ASSERT_TRUE(Shown("Canvas/RobotInput/SnowButton"));
    Press("Canvas/RobotInput/SnowButton");
    EXPECT_EQ(Component<engine::Animator>("Canvas/RobotInput/SnowButton").CurrentState(), "ClockWise_anim");
    Advance(1.0);
    EXPECT_EQ(CopiesNear("Power1", RobotAt(robot), 4), 1);
  }
}

}  // namespace
}  // namespace game
