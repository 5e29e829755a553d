// The fireball of even levels: the button by level, the launch 0.8 s after the press, the
// flight along the launch point's heading and the 3 s of life.

#include "game/combat/Jet_PowerHandler.h"

#include "game/combat/move_FireBall.h"
#include "tests/game/forms/PlayFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Ref;

class Jet_PowerHandlerTest : public PlayFixture {
 protected:
  void Build(int level) {
    world_.Prefs().SetInt("CurrentItemInPlay", 1);
    if (level) world_.Prefs().SetInt("CurrentLevel", level);
    handler_ = &Object("FireBallPower").AddComponent<Jet_PowerHandler>();
    for (int r = 0; r < 4; ++r) {
      GameObject& robot = Object("Robot" + std::to_string(r));
      robot.AddComponent<engine::Animator>();
      handler_->Players_List.push_back(&robot);
    }
    handler_->FireBall_Btn1 = &Hidden("FireBallButton");
    handler_->FireBall_Sound1 = &Sound("FireBallSound");
    engine::Template ball = MakeTemplate("FireBall", true);
    ball.prototype->AddComponent<move_FireBall>();
    handler_->FB_particle_Prefab = ball;
    launch_ = &Object("Launch", "Location_Particle_1");
    launch_->GetTransform().SetPositionAndRotation({0, 1, 2}, Quat::Euler({0, 90, 0}));
    Frames(1);
  }
  Jet_PowerHandler* handler_ = nullptr;
  GameObject* launch_ = nullptr;
};

TEST_F(Jet_PowerHandlerTest, EvenLevelsShowTheButton) {
  struct Case {
    int level;  // 0: none stored
    bool shown;
  } cases[] = {{0, false}, {4, true}, {7, false}};  // none stored first: the default 1 is odd
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Build(c.level);
    EXPECT_EQ(handler_->FireBall_Btn1->IsActiveSelf(), c.shown);
    EXPECT_EQ(handler_->player_Selected.get(), handler_->Players_List[1].get());
    world_.Destroy(handler_->GetGameObject());
    Frames(1);
  }
}

TEST_F(Jet_PowerHandlerTest, TwoPressesLaunchTwoFireballsEachGoneThreeSecondsAfterItsLaunch) {
  Build(2);
  EXPECT_EQ(handler_->Location_FB_Particle.get(), launch_);
  handler_->FireBall_Power();
  EXPECT_EQ(First("Robot1")->FindComponent<engine::Animator>()->CurrentState(), "ChargePunch");
  Advance(0.3);
  handler_->FireBall_Power();
  Advance(0.48);
  EXPECT_EQ(Count("FireBall"), 0);
  Advance(0.02);  // 0.8 s after the first press
  ASSERT_EQ(Count("FireBall"), 1);
  EXPECT_EQ(handler_->FireBall_Sound1->PlayCount(), 1);
  Ref<GameObject> first = First("FireBall");
  EXPECT_NEAR(first->GetTransform().GetPosition().z, 2, 1e-4);
  Advance(0.28);
  EXPECT_EQ(Count("FireBall"), 1);
  Advance(0.02);  // 0.8 s after the second
  EXPECT_EQ(Count("FireBall"), 2);

  // Each physics step turns it as the launch point and pushes it along its forward.
  Frames(3);
  auto& body = *first->FindComponent<engine::Rigidbody>();
  std::vector<engine::Rigidbody::PendingForce> forces = body.TakePendingForces();
  ASSERT_FALSE(forces.empty());
  EXPECT_NEAR(forces[0].force.x, 80, 1e-3);
  EXPECT_NEAR(forces[0].force.z, 0, 1e-3);
  EXPECT_LT(Quat::Angle(first->GetTransform().GetRotation(), launch_->GetTransform().GetRotation()), 0.1f);

  Advance(2.6);  // 2.95 s after the first launch
  EXPECT_TRUE(first);
  Advance(0.05);  // 3 s
  EXPECT_FALSE(first);
  EXPECT_EQ(Count("FireBall"), 1);
  Advance(0.3);
  EXPECT_EQ(Count("FireBall"), 0);
}

TEST_F(Jet_PowerHandlerTest, ALostLaunchPointIsFoundAgainByItsTag) {
  Build(2);
  GameObject& other = Object("OtherLaunch", "Location_Particle_1");
  world_.Destroy(*launch_);
  Frames(2);
  EXPECT_EQ(handler_->Location_FB_Particle.get(), &other);
}

}  // namespace
}  // namespace game
