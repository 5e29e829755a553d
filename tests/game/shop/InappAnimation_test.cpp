// A tapped two-muzzle object fires both muzzles after 0.1 s and ignores taps until 2 s later.

#include "game/shop/InappAnimation.h"

#include "platform/core/Collider.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

using testing::RunUntil;

TEST(InappAnimation, ATapFiresBothMuzzlesAndTheNextTapWaitsForTheShot) {
  engine::World world;
  engine::Template effect = testing::EffectTemplate(world);
  engine::GameObject& car = world.CreateObject("Car1");
  car.AddComponent<engine::Collider>();
  auto& sound = car.AddComponent<engine::AudioSource>();
  engine::GameObject& left = world.CreateObject("GunL");
  engine::GameObject& right = world.CreateObject("GunR");
  left.GetTransform().SetPosition({-1, 0, 0});
  right.GetTransform().SetPosition({1, 0, 0});
  auto& guns = car.AddComponent<InappAnimation>();
  guns.Shoot_Particel = effect;
  guns.Shoot_Position = &left;
  guns.Shoot_Position1 = &right;
  guns.particle_sound = &sound;
  world.Frame();

  const double tap = world.GetTime();
  ASSERT_TRUE(world.Tap(car));
  EXPECT_FALSE(guns.IsEnabled());
  RunUntil(world, tap, 0.1);
  ASSERT_EQ(testing::Effects(world), 2);
  EXPECT_NEAR(world.FindAllWithTag("Explode")[0]->GetTransform().GetPosition().x, -1, 1e-5);
  EXPECT_NEAR(world.FindAllWithTag("Explode")[1]->GetTransform().GetPosition().x, 1, 1e-5);
  EXPECT_EQ(sound.PlayCount(), 1);
  world.Tap(car);  // reaches no disabled behaviour
  RunUntil(world, tap, 1.1);
  EXPECT_EQ(testing::Effects(world), 0);
  RunUntil(world, tap, 2.1 - 1.0 / 60);
  EXPECT_FALSE(guns.IsEnabled());
  RunUntil(world, tap, 2.1);
  EXPECT_TRUE(guns.IsEnabled());
  EXPECT_EQ(sound.PlayCount(), 1);

  // The silent shot of animation events fires the same way, without the sound.
  guns.Shooting_Particel1();
  world.Frame();
  EXPECT_EQ(testing::Effects(world), 2);
  EXPECT_EQ(sound.PlayCount(), 1);
}

}  // namespace
}  // namespace game
