// A tapped shop robot attacks once; taps while its collider is off do nothing.

#include "game/shop/MainPlayerIAP.h"

#include "platform/anim/Animator.h"
#include "platform/core/Collider.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

using testing::RunUntil;

// Builds a robot with a collider, animator, sound and separate muzzle, taps it and follows one
// attack through game time. The tap switches the collider off and plays the state at once, the
// effect and sound follow after the delay, and the collider returns 2 s after that. Since taps
// reach the robot through its collider, switching it off is what blocks a second attack.
TEST(MainPlayerIAP, TwoTapsWithinTwoSecondsAttackOnce) {
  engine::World world;
  engine::Template effect = testing::EffectTemplate(world);
  engine::GameObject& robot = world.CreateObject("T1");
  auto& collider = robot.AddComponent<engine::Collider>();
  auto& animator = robot.AddComponent<engine::Animator>();
  auto& sound = robot.AddComponent<engine::AudioSource>();
  engine::GameObject& muzzle = world.CreateObject("Muzzle");
  muzzle.GetTransform().SetPosition({1, 2, 3});
  auto& tappable = robot.AddComponent<MainPlayerIAP>();
  tappable.Shoot_Particel = effect;
  tappable.Shoot_Position = &muzzle;
  tappable.Player = &robot;
  tappable.Attack = "Punch";
  tappable.delay = 0.5f;
  tappable.particle_sound = &sound;
  world.Frame();

  const double tap = world.GetTime();
  ASSERT_TRUE(world.Tap(robot));
  EXPECT_FALSE(collider.IsEnabled());
  EXPECT_EQ(animator.CurrentState(), "Punch");
  // Stopping one frame early and then on the moment itself pins the shot to a single frame.
  RunUntil(world, tap, 0.5 - 1.0 / 60);
  EXPECT_EQ(testing::Effects(world), 0);
  RunUntil(world, tap, 0.5);
  ASSERT_EQ(testing::Effects(world), 1);
  const engine::Vec3 at = world.FindAllWithTag("Explode")[0]->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, 1, 1e-5);
  EXPECT_NEAR(at.z, 3, 1e-5);
  EXPECT_EQ(sound.PlayCount(), 1);

  RunUntil(world, tap, 1.5);
  EXPECT_FALSE(world.Tap(robot)) << "the second tap within 2 s finds the collider off";
  EXPECT_EQ(testing::Effects(world), 0) << "the effect lasts 1 s";
  // 0.5 s of delay plus 2 s of rest gives 2.5 s after the tap.
  RunUntil(world, tap, 2.5 - 1.0 / 60);
  EXPECT_FALSE(collider.IsEnabled());
  RunUntil(world, tap, 2.5);
  EXPECT_TRUE(collider.IsEnabled());
  // The count is still 1, so the refused tap at 1.5 s queued no later shot.
  EXPECT_EQ(sound.PlayCount(), 1);
  EXPECT_TRUE(world.Tap(robot));
}

}  // namespace
}  // namespace game
