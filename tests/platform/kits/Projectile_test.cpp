// A shot flies along the forward it was spawned with, on real physics, and removes itself after
// its lifetime when it has one.

#include "platform/kits/Projectile.h"

#include "tests/platform/kits/KitFixture.h"

namespace engine::kitstest {
namespace {

class ProjectileTest : public KitTest {
 protected:
  GameObject& Shot(float lifetime) {
    auto proto = GameObject::CreateDetached("Shot");
    auto& body = proto->AddComponent<Rigidbody>();
    body.useGravity = false;
    proto->AddComponent<Collider>().isTrigger = true;
    auto& flight = proto->AddComponent<Projectile>();
    flight.speed = 20;
    flight.lifetime = lifetime;
    GameObject& stored = world.StoreTemplate("Shot", std::move(proto));
    return world.Spawn(stored, {0, 1, 0}, Quat::Euler({0, 90, 0}));
  }
};

TEST_F(ProjectileTest, FliesAlongItsForwardAndGoesAfterItsLifetime) {
  Ref<GameObject> shot = &Shot(0.5f);
  for (int i = 0; i < 10; ++i) world.Frame(World::kFixedDelta);  // 0.2 s
  Vec3 at = shot->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, 4, 0.05);  // 20 m/s along +x, where a 90-degree yaw faces
  EXPECT_NEAR(at.y, 1, 1e-3);
  EXPECT_NEAR(at.z, 0, 1e-3);
  for (int i = 0; i < 14; ++i) world.Frame(World::kFixedDelta);  // 0.48 s
  EXPECT_TRUE(shot);
  world.Frame(World::kFixedDelta);  // 0.5 s
  world.Frame(World::kFixedDelta);
  EXPECT_FALSE(shot);
}

TEST_F(ProjectileTest, WithoutALifetimeItStaysForWhoeverSpawnedIt) {
  Ref<GameObject> shot = &Shot(0);
  for (int i = 0; i < 300; ++i) world.Frame(World::kFixedDelta);
  EXPECT_TRUE(shot);
}

}  // namespace
}  // namespace engine::kitstest
