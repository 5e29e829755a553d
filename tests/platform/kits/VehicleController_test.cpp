// The car and the bike on real physics: they sit on their springs, ride over a kerb without
// stopping, steer, brake and back up; the bike leans into its turns.

#include "platform/kits/VehicleController.h"

#include <cmath>
#include <cstdio>

#include "platform/base/Log.h"
#include "platform/kits/DroneFlight.h"
#include "platform/kits/ThirdPersonController.h"
#include "tests/platform/kits/KitFixture.h"

namespace engine::kitstest {
namespace {

// Builds a car or a bike in code, drives it through named pedals and a stick, and checks where the
// physics takes it. Make wires the controller to the Gas and Brake pedals and JoyStick1; the tests
// hold or release those by the same names, advance with Steps, then read speed, wheelsOnGround,
// lean and position. An input has to be set before the steps it should act on. One step counts as
// 0.02 s where steps are turned into seconds.
class Vehicles : public KitTest {
 protected:
  /// The play scene's car or bike, as its scene file builds it, facing +z at the origin.
  VehicleController& Make(bool bike) {
    GameObject& o = world.CreateObject(bike ? "Bike" : "Car");
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    // Only yaw is left free. The bike stands on two wheels in line, so a free roll axis would let
    // it tip over.
    rb.angularFactor = {0, 1, 0};
    rb.collisionDetection = CollisionDetection::Continuous;
    Collider& box = o.AddComponent<Collider>();
    VehicleController* v = nullptr;
    if (bike) {
      rb.mass = 200;
      box.size = {0.5f, 0.8f, 1.9f};
      // The box spans y 0.4 to 1.2, so a 0.2 m kerb passes beneath it and only the wheels meet the
      // step.
      box.center = {0, 0.8f, 0};
      auto& b = o.AddComponent<BikeController>();
      b.wheels = {{0, 0.35f, 0.7f}, {0, 0.35f, -0.7f}};
      b.springStrength = 9810;
      b.springDamper = 1000;
      // The lean goes to this child, which keeps the frame and its box upright.
      b.leanBody = &o.CreateChild("Body");
      v = &b;
    } else {
      rb.mass = 1200;
      box.size = {1.8f, 0.9f, 4};
      box.center = {0, 0.85f, 0};
      auto& c = o.AddComponent<CarController>();
      c.wheels = {{-0.8f, 0.35f, 1.3f}, {0.8f, 0.35f, 1.3f}, {-0.8f, 0.35f, -1.3f}, {0.8f, 0.35f, -1.3f}};
      v = &c;
    }
    v->gasPedal = &Pedal("Gas");
    v->brakePedal = &Pedal("Brake");
    v->steering = &Stick("JoyStick1");
    return *v;
  }
  static Rigidbody& Body(VehicleController& v) { return v.GetGameObject().GetComponent<Rigidbody>().Need(); }
  /// Holds the gas until the vehicle goes `speed` m/s, then lets go.
  void GetUpTo(VehicleController& v, float speed) {
    Hold("Gas");
    // Stepping one at a time stops within a step of reaching the speed. 500 steps are 10 s;
    // running out ends the loop without failing the test, so callers check what they need.
    for (int i = 0; i < 500 && v.speed < speed; ++i) Steps(1);
    Release("Gas");
  }
};

TEST_F(Vehicles, SitOnTheirSpringsAtTheirOwnHeight) {
  Floor();
  for (bool bike : {false, true}) {
    SCOPED_TRACE(bike ? "bike" : "car");
    VehicleController& v = Make(bike);
    // The car from the first round is still standing at x = 0, so the bike is set down 10 m to the
    // side.
    v.GetTransform().SetPosition({bike ? 10.0f : 0.0f, 1, 0});  // dropped from 1 m
    Steps(150);
    EXPECT_EQ(v.wheelsOnGround, bike ? 2 : 4);
    EXPECT_NEAR(At(v.GetGameObject()).y, 0, 0.03f) << "its origin on the road";
    EXPECT_LT(std::fabs(Body(v).velocity.y), 0.01f) << "settled";
    EXPECT_LT(Flat(Body(v).velocity), 0.01f) << "and stays put with no pedal";
  }
}

TEST_F(Vehicles, RideOverAKerbAtFiveMetresASecondAndKeepGoing) {
  Floor();
  // A pavement 0.2 m high from z = 10 on.
  Block("Pavement", {0, 0.1f, 40}, {40, 0.2f, 60});
  for (bool bike : {false, true}) {
    SCOPED_TRACE(bike ? "bike" : "car");
    VehicleController& v = Make(bike);
    v.GetTransform().SetPosition({bike ? 8.0f : -8.0f, 0, 0});
    Steps(50);
    GetUpTo(v, 5);
    float before = v.speed;
    // The car's box reaches 2 m ahead of its origin, so at z = 7 its nose is at 9, still 1 m short
    // of the kerb.
    ASSERT_LT(At(v.GetGameObject()).z, 7.0f) << "at speed before the kerb";
    // The player keeps it at 5 m/s, as a thumb on the pedal does.
    float slowest = before;
    while (At(v.GetGameObject()).z < 16) {
      if (v.speed < 5) {
        Hold("Gas");
      } else {
        Release("Gas");
      }
      Steps(1);
      slowest = std::min(slowest, v.speed);
      // The count belongs to the world, so the 2000 steps are shared by the car's run and the
      // bike's.
      ASSERT_LT(world.GetFixedStepCount(), 2000u) << "stuck at the kerb";
    }
    Release("Gas");
    std::printf("%s: %.2f m/s at the kerb, slowest %.2f m/s over it\n", bike ? "bike" : "car", before, slowest);
    EXPECT_GT(slowest, before - 0.5f) << "coasting over it, not stopped by it";
    EXPECT_NEAR(At(v.GetGameObject()).y, 0.2f, 0.05f) << "riding on the pavement";
    EXPECT_NEAR(At(v.GetGameObject()).x, bike ? 8.0f : -8.0f, 0.05f) << "straight on";
    v.GetGameObject().SetActive(false);
  }
}

TEST_F(Vehicles, DriveUpTheTownsRampJumpAndLandOnTheirWheels) {
  Floor();
  // The town's ramp: 8 m rising 7 degrees to about 1 m, from z = 16 to z = 24.
  GameObject& ramp = Block("Ramp", {0, 0.3f, 20}, {5, 0.4f, 8});
  // Half the length times sin 7 is 4 * 0.122 = 0.49 m, and the top face is 0.5 m up at its middle.
  // That puts the near edge about 1 cm above the road and the far edge at about 0.99 m.
  ramp.GetTransform().SetRotation(Quat::Euler(-7, 0, 0));
  VehicleController& car = Make(false);
  Steps(50);
  GetUpTo(car, 12);
  float highest = 0;
  bool airborne = false;
  while (At(car.GetGameObject()).z < 50) {
    Hold("Gas");
    Steps(1);
    highest = std::max(highest, At(car.GetGameObject()).y);
    airborne = airborne || car.wheelsOnGround == 0;
    ASSERT_LT(world.GetFixedStepCount(), 1000u) << "stuck on the ramp";
  }
  Release("Gas");
  Steps(50);
  std::printf("car: off the ramp at 12 m/s and more, %.2f m up at most\n", highest);
  EXPECT_TRUE(airborne) << "it left the ramp";
  // The ramp ends at about 0.99 m, so the car has to rise past its edge to pass this.
  EXPECT_GT(highest, 1.0f);
  EXPECT_EQ(car.wheelsOnGround, 4);
  EXPECT_NEAR(At(car.GetGameObject()).y, 0, 0.03f) << "down on its wheels, not in the road";
  EXPECT_NEAR(At(car.GetGameObject()).x, 0, 0.05f);
  EXPECT_GT(car.speed, 10.0f) << "and driving on";
}

TEST_F(Vehicles, SteerBrakeAndBackUp) {
  Floor();
  VehicleController& car = Make(false);
  GetUpTo(car, 10);
  SetStick("JoyStick1", 1, 0);
  Hold("Gas");
  Steps(50);
  EXPECT_GT(Heading(car.GetGameObject()), 30.0f) << "turned right";
  EXPECT_GT(At(car.GetGameObject()).x, 1.0f);
  SetStick("JoyStick1", 0, 0);
  Release("Gas");
  Hold("Brake");
  const float from = car.speed;
  int steps = 0;
  // Stops just above zero, because the brake held any longer starts to drive the car backwards.
  while (car.speed > 0.1f && steps < 500) {
    Steps(1);
    ++steps;
  }
  std::printf("car: braked from %.1f m/s to a stop in %.2f s\n", from, steps * 0.02);
  // Speed over deceleration is the ideal stopping time; 0.1 s allows five extra steps. With 10 m/s
  // and a brakeStrength of 8 the limit would be 1.35 s.
  EXPECT_LT(steps * 0.02, from / car.brakeStrength + 0.1);
  Steps(100);
  EXPECT_LT(car.speed, -3.0f) << "held on, the brake backs it up";
  EXPECT_GE(car.speed, -car.reverseSpeed - 0.01f);
  Release("Brake");
  Steps(250);
  EXPECT_NEAR(car.speed, 0, 0.05f) << "let go, it rolls to a stop";
}

TEST_F(Vehicles, TheBikeLeansIntoItsTurns) {
  Floor();
  auto& bike = static_cast<BikeController&>(Make(true));
  GetUpTo(bike, 8);
  struct Case {
    float steer;
    int leanSign;
  } cases[] = {{1, 1}, {0, 0}, {-1, -1}};
  // The bike is not reset between cases, so the middle one also shows that it comes upright again
  // after a right turn.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steer);
    SetStick("JoyStick1", c.steer, 0);
    Hold("Gas");
    Steps(40);
    if (c.leanSign == 0) {
      EXPECT_NEAR(bike.lean, 0, 0.5f);
    } else {
      EXPECT_GT(bike.lean * c.leanSign, 10.0f);
      EXPECT_LE(std::fabs(bike.lean), bike.maxLean);
      // The body's top tips toward the inside of the turn.
      Vec3 up = bike.leanBody->GetTransform().GetUp();
      Vec3 right = bike.GetTransform().GetRight();
      // The dot product is the sine of the tilt, and 0.15 is about 8.6 degrees, a little under the
      // 10 asked of lean.
      EXPECT_GT(Vec3::Dot(up, right) * c.leanSign, 0.15f);
    }
    EXPECT_LT(std::fabs(Vec3::Dot(bike.GetTransform().GetUp(), Vec3::Right())), 1e-3f) << "the frame stays upright";
  }
}

TEST_F(Vehicles, AKitWithNoBodyToMoveIsASceneDataFaultSaidOnce) {
  LogCapture log;
  world.CreateObject("Car").AddComponent<CarController>();
  world.CreateObject("Bee").AddComponent<DroneFlight>();
  world.CreateObject("Robot").AddComponent<ThirdPersonController>();
  GameObject& bike = world.CreateObject("Bike");
  bike.AddComponent<Rigidbody>();
  bike.AddComponent<BikeController>();  // no wheels written
  // A fault reported on every step would give 20 lines per object instead of one.
  Steps(20);
  EXPECT_TRUE(log.Contains("Bike: BikeController.FixedUpdate: no wheels", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Car: CarController.FixedUpdate: no Rigidbody on the object to move", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Bee: DroneFlight.FixedUpdate: no Rigidbody on the object to move", LogLevel::Error));
  EXPECT_TRUE(
      log.Contains("Robot: ThirdPersonController.FixedUpdate: no Rigidbody on the object to move", LogLevel::Error));
  EXPECT_EQ(log.Count(LogLevel::Error), 4) << "once each, not every step";
}

}  // namespace
}  // namespace engine::kitstest
