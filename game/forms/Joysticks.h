#pragma once
// The two on-screen joysticks, found by their tags "JoyStick1" and "JoyStick2". The robot walks
// and the Bee flies on them; the car and the bike have a steering stick and pedals of their own.

#include "platform/core/World.h"

namespace game {

/// Shows or hides both joystick images; a joystick hidden reads zero. A scene without one is a
/// scene-data error.
void SetJoystickImagesIn(const engine::World& world, bool enabled);

/// Whether the form numbered `vehicleNumber` is steered on the joysticks: the robot (0) and the Bee (2).
constexpr bool SteeredOnJoysticks(int vehicleNumber) { return vehicleNumber == 0 || vehicleNumber == 2; }

}  // namespace game
