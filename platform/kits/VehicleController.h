#pragma once
// The drivable car and bike: a raycast vehicle. Each wheel is a ray from its mount down to the
// road; a compressed spring pushes the body up, so kerbs and ramps lift it instead of stopping it.
// The "Gas" pedal drives, "Brake" brakes and, once stopped, reverses; the steering stick turns the
// vehicle as a wheelbase would. The body keeps upright (its Rigidbody should free only the yaw);
// the bike leans its visible body into turns instead.

#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"
#include "platform/ui/Widgets.h"

namespace engine {

/// Shared by the car and the bike.
class VehicleController : public Behaviour {
 public:
  Ref<HoldButton> gasPedal;
  Ref<HoldButton> brakePedal;
  /// Its x steers.
  Ref<Joystick> steering;
  /// Wheel mounts in the vehicle's own space; +z is forward. The wheelbase is read off them.
  List<Vec3> wheels;
  /// Mount to road with the spring at rest, wheel included (metres).
  float suspensionLength = 0.45f;
  float springStrength = 30000;    // newtons per metre, each wheel
  float springDamper = 3500;       // newtons per metre per second, each wheel
  float enginePower = 9;           // m/s per second at full gas
  float maxSpeed = 28;             // m/s
  float reverseSpeed = 6;          // m/s
  float brakeStrength = 14;        // m/s per second
  float rollingResistance = 1.5f;  // m/s per second when coasting
  float maxSteerAngle = 32;        // degrees at full stick, at low speed
  /// Sideways slip removed per second (tyre grip).
  float grip = 12;

  // Read by the game and tests.
  float speed = 0;  // m/s along the vehicle's forward, as of the last physics step
  int wheelsOnGround = 0;

  void OnEnabled() override;
  void FixedUpdate() override;

  template <class Self>
  static void DescribeVehicle(TypeBuilder<Self>& t) {
    t.Field("gasPedal", &Self::gasPedal)
        .Field("brakePedal", &Self::brakePedal)
        .Field("steering", &Self::steering)
        .Field("wheels", &Self::wheels)
        .Field("suspensionLength", &Self::suspensionLength)
        .Field("springStrength", &Self::springStrength)
        .Field("springDamper", &Self::springDamper)
        .Field("enginePower", &Self::enginePower)
        .Field("maxSpeed", &Self::maxSpeed)
        .Field("reverseSpeed", &Self::reverseSpeed)
        .Field("brakeStrength", &Self::brakeStrength)
        .Field("rollingResistance", &Self::rollingResistance)
        .Field("maxSteerAngle", &Self::maxSteerAngle)
        .Field("grip", &Self::grip)
        .Field("speed", &Self::speed)
        .Field("wheelsOnGround", &Self::wheelsOnGround);
  }

 protected:
  /// After each step's drive, with the yaw rate it turned at (radians per second).
  virtual void AfterDrive(float /*yawRate*/) {}

 private:
  /// Pushes the body up on every wheel that touches; the number that do.
  int Suspend(Rigidbody& rb, float dt);
  void Drive(Rigidbody& rb, float dt);

  std::vector<float> lastCompression_;
};

/// The vehicle physics controller's car.
class CarController : public VehicleController {
 public:
  static constexpr const char* kTypeName = "CarController";
  static void Describe(TypeBuilder<CarController>& t) { DescribeVehicle(t); }
};

/// The motorbike: two wheels in line, and a visible body that leans into turns.
class BikeController : public VehicleController {
 public:
  static constexpr const char* kTypeName = "BikeController";
  /// Leant about its forward axis; the bike's own body stays upright.
  Ref<GameObject> leanBody;
  float maxLean = 35;     // degrees
  float leanSpeed = 120;  // degrees per second
  /// Degrees now; positive leans right.
  float lean = 0;

  static void Describe(TypeBuilder<BikeController>& t) {
    DescribeVehicle(t);
    t.Field("leanBody", &BikeController::leanBody)
        .Field("maxLean", &BikeController::maxLean)
        .Field("leanSpeed", &BikeController::leanSpeed)
        .Field("lean", &BikeController::lean);
  }

 protected:
  void AfterDrive(float yawRate) override;
};

}  // namespace engine
