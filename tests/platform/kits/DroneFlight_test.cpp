// The Bee's flight on real physics: the throttle pitches it and carries it forward, the climb
// lifts it, the yaw turns it, and with the sticks let go it comes to a hover.

#include "platform/kits/DroneFlight.h"

#include <cmath>

#include "tests/platform/kits/KitFixture.h"

namespace engine::kitstest {
namespace {

// Flies a drone on real physics by setting two stick axes and stepping the world 0.02 s at a time.
// The rigid body carries position, velocity and heading, while the pitch is kept by the flight
// component and shown on a child object. The tests therefore read the climb and the yaw from the
// drone itself and the tilt from that child.
class Drone : public KitTest {
 protected:
  void SetUp() override {
    Floor();
    bee = &world.CreateObject("Bee");
    bee->GetTransform().SetPosition({0, 10, 0});
    rb = &bee->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // Physics may turn the body about the vertical axis only, so a contact cannot tip it over.
    rb->angularFactor = {0, 1, 0};
    Collider& box = bee->AddComponent<Collider>();
    box.size = {3, 1, 3};
    box.center = {0, 0.6f, 0};
    flight = &bee->AddComponent<DroneFlight>();
    flight->flightStick = &Stick("JoyStick1");
    flight->climbStick = &Stick("JoyStick2");
    flight->pitchBody = &bee->CreateChild("Body");
  }
  GameObject* bee = nullptr;
  Rigidbody* rb = nullptr;
  DroneFlight* flight = nullptr;
};

TEST_F(Drone, HoversWhereItIsLeft) {
  Steps(100);
  EXPECT_NEAR(At(*bee).y, 10, 1e-3) << "no gravity: a drone holds its height";
  EXPECT_LT(rb->velocity.Length(), 1e-3f);
}

TEST_F(Drone, TheThrottlePitchesItAndCarriesItForward) {
  SetStick("JoyStick1", 0, 1);
  Steps(5);
  EXPECT_GT(flight->pitch, 0.0f) << "nose going down";
  EXPECT_LT(flight->pitch, flight->maxPitch);
  Steps(150);
  EXPECT_NEAR(flight->pitch, flight->maxPitch, 1e-3);
  EXPECT_NEAR(rb->velocity.z, flight->maxSpeed, 1.0f) << "flat out";
  Vec3 nose = flight->pitchBody->GetTransform().GetForward();
  // A lowered nose has a negative y: at a pitch of 30 degrees y is -0.5, and asin(0.5) gives 30
  // back.
  EXPECT_NEAR(std::asin(-nose.y) * kRadToDeg, flight->maxPitch, 0.5f) << "the body shows the pitch";
  EXPECT_NEAR(At(*bee).y, 10, 0.01f) << "pitching is no climb";
  SetStick("JoyStick1", 0, 0);
  Steps(250);
  EXPECT_LT(Flat(rb->velocity), 0.2f) << "let go, it comes to a hover";
  EXPECT_NEAR(flight->pitch, 0, 1e-3);
}

TEST_F(Drone, ClimbsSinksAndYaws) {
  struct Case {
    Vec2 flightStick, climbStick;
    float climb, heading;
  } cases[] = {{{0, 0}, {0, 1}, 1, 0}, {{0, 0}, {0, -1}, -1, 0}, {{1, 0}, {0, 0}, 0, 1}, {{-1, 0}, {0, 0}, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.climb << " " << c.heading);
    // Pose and velocity are reset because the drone is shared by all the cases.
    bee->GetTransform().SetPositionAndRotation({0, 20, 0}, Quat::Identity());
    rb->velocity = {};
    SetStick("JoyStick1", c.flightStick.x, c.flightStick.y);
    SetStick("JoyStick2", c.climbStick.x, c.climbStick.y);
    Steps(50);
    float rise = At(*bee).y - 20;
    if (c.climb == 0) {
      EXPECT_NEAR(rise, 0, 0.01f);
    } else {
      // Multiplying by the expected sign lets one check serve both ways: a fall of 4 m is -4 * -1
      // = 4.
      EXPECT_GT(rise * c.climb, 3.0f);
    }
    float heading = Heading(*bee);
    if (c.heading == 0) {
      EXPECT_NEAR(heading, 0, 0.5f);
    } else {
      // 50 steps are one second, so the heading in degrees equals the speed in degrees a second.
      // Heading wraps at 180, so this holds for yaw speeds below that.
      EXPECT_NEAR(heading * c.heading, flight->yawSpeed, 3.0f) << "a second at the yaw speed";
    }
  }
}

}  // namespace
}  // namespace engine::kitstest
