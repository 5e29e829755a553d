#pragma once
// Boarding a level's own vehicle: the robot and its controls go, the parked model is replaced
// by the drivable one with its camera and controls, and the destination shows. One way: nothing
// brings the robot back within the level.

#include "platform/core/Behaviour.h"

namespace game {

using engine::GameObject;
using engine::Ref;

class Vehicle_Activation : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Vehicle_Activation";

  Ref<GameObject> StaticVehicel;     // the parked model
  Ref<GameObject> DrivingVehicle;    // the drivable one, hidden until boarding
  Ref<GameObject> Player;            // tagged "Player"; found again whenever empty
  Ref<GameObject> PlayerControl;     // the robot's on-screen controls
  Ref<GameObject> VehicleControl;    // the vehicle's
  Ref<GameObject> VehicleCameraRig;  // carries the car camera
  Ref<GameObject> MainCamera;        // the robot's camera rig
  Ref<GameObject> Destination;       // where to drive to

  void Update() override;
  /// The driving buttons.
  void DriveButton();

  static void Describe(engine::TypeBuilder<Vehicle_Activation>& t);
};

}  // namespace game
