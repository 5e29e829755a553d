#pragma once
// The Bee's flight, as a drone flies: the throttle pitches it nose down (or up) and the tilted
// lift carries it forward (or back); the yaw turns it, the climb lifts or lowers it, and with the
// sticks let go it slows to a hover. Its Rigidbody carries no gravity and frees only the yaw;
// the pitch shows on the visible body. How high it may go is the game's rule, not the kit's.

#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"
#include "platform/ui/Widgets.h"

namespace engine {

class DroneFlight : public Behaviour {
 public:
  static constexpr const char* kTypeName = "DroneFlight";

  /// x yaws, y is the throttle.
  Ref<Joystick> flightStick;
  /// y climbs (up) or sinks (down).
  Ref<Joystick> climbStick;
  /// Pitched about its right axis with the throttle.
  Ref<GameObject> pitchBody;

  float maxSpeed = 22;    // m/s flat out
  float climbSpeed = 9;   // m/s
  float yawSpeed = 100;   // degrees per second
  float maxPitch = 25;    // degrees at full throttle
  float pitchSpeed = 90;  // degrees per second
  /// How fast the speed follows the pitch (per second); with the sticks let go it settles too.
  float response = 2.5f;

  /// Degrees now; positive is nose down (flying forward).
  float pitch = 0;

  void FixedUpdate() override;

  static void Describe(TypeBuilder<DroneFlight>& t) {
    t.Field("flightStick", &DroneFlight::flightStick)
        .Field("climbStick", &DroneFlight::climbStick)
        .Field("pitchBody", &DroneFlight::pitchBody)
        .Field("maxSpeed", &DroneFlight::maxSpeed)
        .Field("climbSpeed", &DroneFlight::climbSpeed)
        .Field("yawSpeed", &DroneFlight::yawSpeed)
        .Field("maxPitch", &DroneFlight::maxPitch)
        .Field("pitchSpeed", &DroneFlight::pitchSpeed)
        .Field("response", &DroneFlight::response)
        .Field("pitch", &DroneFlight::pitch);
  }
};

}  // namespace engine
