/*
 * Swaps the robot on foot for the drivable vehicle in one button press. DriveButton switches the
 * robot's objects off, then the vehicle's on, and Update keeps Player filled by searching for the
 * tag whenever the reference is empty.
 */
#include "game/forms/Vehicle_Activation.h"

#include <string>

#include "game/forms/Joysticks.h"
#include "platform/kits/FollowCameras.h"
#include "platform/ui/Widgets.h"

namespace game {

void Vehicle_Activation::Update() {
  if (!Player) Player = FindWithTag("Player");
}

void Vehicle_Activation::DriveButton() {
  Player->SetActive(false);
  PlayerControl->SetActive(false);
  MainCamera->SetActive(false);
  // Destroyed rather than hidden, which is why boarding can't be undone.
  Destroy(*StaticVehicel);
  DrivingVehicle->SetActive(true);
  VehicleCameraRig->SetActive(true);
  VehicleCameraRig->GetComponent<engine::CarFollowCamera>()->target = DrivingVehicle;
  SetJoystickImagesIn(GetWorld(), false);
  Destination->SetActive(true);
  VehicleControl->SetActive(true);
  // Searched again after the switch, so Player refers to whatever the tag finds once the robot is
  // inactive.
  Player = FindWithTag("Player");
}

void Vehicle_Activation::Describe(engine::TypeBuilder<Vehicle_Activation>& t) {
  t.Field("StaticVehicel", &Vehicle_Activation::StaticVehicel)
      .Field("DrivingVehicle", &Vehicle_Activation::DrivingVehicle)
      .Field("Player", &Vehicle_Activation::Player)
      .Field("PlayerControl", &Vehicle_Activation::PlayerControl)
      .Field("VehicleControl", &Vehicle_Activation::VehicleControl)
      .Field("VehicleCameraRig", &Vehicle_Activation::VehicleCameraRig)
      .Field("MainCamera", &Vehicle_Activation::MainCamera)
      .Field("Destination", &Vehicle_Activation::Destination)
      .Operation("DriveButton", &Vehicle_Activation::DriveButton);
}

}  // namespace game
