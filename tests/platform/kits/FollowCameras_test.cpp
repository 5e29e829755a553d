// The follow cameras against real walls: a wall between a camera and its target pulls the camera
// in at once, and once it is gone the camera eases back out rather than jumping.

#include "platform/kits/FollowCameras.h"

#include <cmath>

#include "platform/kits/KitCasts.h"
#include "tests/platform/kits/KitFixture.h"

namespace engine::kitstest {
namespace {

class Cameras : public KitTest {
 protected:
  void SetUp() override {
    target = &world.CreateObject("Car");
    target->GetTransform().SetPosition({0, 0, 50});    // facing +z: the camera stands toward -z
    Collider& own = target->AddComponent<Collider>();  // its own shape never counts as a wall
    own.size = {2, 2, 4};
    own.center = {0, 1, 0};
    camera = &world.CreateObject("CarCamera").AddComponent<CarFollowCamera>();
    camera->target = target;
    camera->GetTransform().SetPosition({0, 2.5f, 44});
  }
  float Reach() const { return Vec3::Distance(At(camera->GetGameObject()), camera->LookPoint()); }
  /// Whether a wall lies on the line from the camera to what it looks at.
  bool SightBlocked() const {
    Vec3 from = At(camera->GetGameObject());
    Vec3 to = camera->LookPoint();
    return CastPast(*target, from, to - from, Vec3::Distance(from, to)).has_value();
  }
  GameObject* target = nullptr;
  CarFollowCamera* camera = nullptr;
};

TEST_F(Cameras, StandBehindAndAboveAndLookAtTheTarget) {
  Steps(100);
  Vec3 p = At(camera->GetGameObject());
  EXPECT_NEAR(p.z, 50 - camera->distance, 0.01f);
  EXPECT_NEAR(p.y, camera->height, 0.01f);
  Vec3 toTarget = (camera->LookPoint() - p).Normalized();
  EXPECT_GT(Vec3::Dot(camera->GetTransform().GetForward(), toTarget), 0.9999f);
  EXPECT_FALSE(camera->isPulledIn);
}

TEST_F(Cameras, PullInAtOnceWhenAWallComesBetweenAndEaseBackOut) {
  Steps(100);
  const float free = Reach();
  GameObject& wall = Block("Wall", {0, 2, 47}, {10, 6, 0.4f});  // 3 m behind the car
  Steps(1);
  EXPECT_TRUE(camera->isPulledIn);
  EXPECT_FALSE(SightBlocked());
  EXPECT_GT(At(camera->GetGameObject()).z, 47.2f + camera->collisionRadius - 0.01f) << "on the car's side of it";
  const float held = Reach();
  EXPECT_LT(held, 3.0f);

  wall.GetComponent<Collider>()->SetEnabled(false);
  Steps(1);
  EXPECT_LT(Reach(), held + 0.1f) << "no jump back";
  Steps(24);  // half a second at 4 m/s
  EXPECT_NEAR(Reach(), held + 0.02f * 25 * camera->easeOutSpeed, 0.05f);
  EXPECT_TRUE(camera->isPulledIn);
  Steps(100);
  EXPECT_NEAR(Reach(), free, 0.01f);
  EXPECT_FALSE(camera->isPulledIn);
}

TEST_F(Cameras, NeverCloserThanTheirLeastDistance) {
  Steps(100);
  Block("Wall", {0, 2, 49.2f}, {10, 6, 0.2f});  // hard against the car's tail
  Steps(1);
  EXPECT_NEAR(Reach(), camera->minDistance, 0.01f);
}

TEST_F(Cameras, ThePlayersCameraSwingsRoundWithTheLookStick) {
  auto& cam = world.CreateObject("RobotCamera").AddComponent<ThirdPersonCamera>();
  cam.players = {Ref<GameObject>(target)};
  cam.lookStick = &Stick("JoyStick2");
  Steps(100);
  EXPECT_NEAR(At(cam.GetGameObject()).z, 50 - cam.distance, 0.01f) << "behind the robot it starts on";
  SetStick("JoyStick2", 1, 0);
  Steps(30);  // 0.6 s at 150 degrees a second
  EXPECT_NEAR(cam.orbitYaw, 90, 0.01f);
  SetStick("JoyStick2", 0, 0);
  Steps(100);
  Vec3 p = At(cam.GetGameObject());
  EXPECT_NEAR(p.x, -cam.distance, 0.01f) << "now on the robot's left, looking along +x";
  EXPECT_NEAR(p.z, 50, 0.01f);
}

}  // namespace
}  // namespace engine::kitstest
