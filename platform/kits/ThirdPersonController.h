#pragma once
// The robot on foot: walks and runs where the move stick points (seen from its camera), turns on
// the spot, jumps, and strikes with its "Weapon" colliders. It moves its Rigidbody by velocity, so
// walls and slopes are the physics' business; its health is the ThirdPersonCharacter beside it.

#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"
#include "platform/ui/Widgets.h"

namespace engine {

class ThirdPersonController : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ThirdPersonController";

  Ref<Joystick> moveStick;
  Ref<HoldButton> jumpButton;
  Ref<HoldButton> attackButton;
  /// Moves are read relative to this object's heading (the robot's camera); world axes when empty.
  Ref<GameObject> cameraRig;
  /// The visible body. While it is hidden (the robot parked, or standing in for another form)
  /// the robot holds still where it was left and reads no input.
  Ref<GameObject> body;
  /// Trigger colliders that hit during a strike; off the rest of the time.
  List<Ref<Collider>> weapons;

  float walkSpeed = 2.5f;  // m/s with the stick just short of runThreshold
  float runSpeed = 6.5f;   // m/s at full stick
  /// Stick deflection (0..1) from which the robot runs.
  float runThreshold = 0.7f;
  float acceleration = 45;    // m/s per second on the ground
  float airControl = 0.3f;    // share of it in the air
  float turnSpeed = 1080;     // degrees per second
  float jumpSpeed = 5.5f;     // m/s upward
  float groundProbe = 0.15f;  // metres below the feet that still count as standing
  /// A ledge up to this high (a kerb, a stair) is stepped onto rather than pushed against.
  float stepHeight = 0.3f;
  /// How far ahead of its middle the robot looks for such a ledge (its radius and a little).
  float stepReach = 0.55f;
  float stepUpSpeed = 2.5f;  // m/s upward while stepping
  float strikeTime = 0.35f;  // seconds the weapons are live
  float strikeCooldown = 0.2f;

  // Read by the game and tests.
  bool isGrounded = false;
  bool isAttacking = false;
  int strikes = 0;

  void Start() override;
  void FixedUpdate() override;
  void OnDisabled() override;

  /// Starts a strike now, as the attack button does (ignored during one or while hidden).
  void Attack();
  /// A jump now if standing, as the jump button does.
  void Jump();
  /// Whether the robot is in play: its body shown (not parked, not standing in for a vehicle).
  bool BodyShown() const { return !body || body->IsActiveInHierarchy(); }

  static void Describe(TypeBuilder<ThirdPersonController>& t) {
    t.Field("moveStick", &ThirdPersonController::moveStick)
        .Field("jumpButton", &ThirdPersonController::jumpButton)
        .Field("attackButton", &ThirdPersonController::attackButton)
        .Field("cameraRig", &ThirdPersonController::cameraRig)
        .Field("body", &ThirdPersonController::body)
        .Field("weapons", &ThirdPersonController::weapons)
        .Field("walkSpeed", &ThirdPersonController::walkSpeed)
        .Field("runSpeed", &ThirdPersonController::runSpeed)
        .Field("runThreshold", &ThirdPersonController::runThreshold)
        .Field("acceleration", &ThirdPersonController::acceleration)
        .Field("airControl", &ThirdPersonController::airControl)
        .Field("turnSpeed", &ThirdPersonController::turnSpeed)
        .Field("jumpSpeed", &ThirdPersonController::jumpSpeed)
        .Field("groundProbe", &ThirdPersonController::groundProbe)
        .Field("stepHeight", &ThirdPersonController::stepHeight)
        .Field("stepReach", &ThirdPersonController::stepReach)
        .Field("stepUpSpeed", &ThirdPersonController::stepUpSpeed)
        .Field("strikeTime", &ThirdPersonController::strikeTime)
        .Field("strikeCooldown", &ThirdPersonController::strikeCooldown)
        .Field("isGrounded", &ThirdPersonController::isGrounded)
        .Field("isAttacking", &ThirdPersonController::isAttacking)
        .Field("strikes", &ThirdPersonController::strikes)
        .Operation("Attack", &ThirdPersonController::Attack)
        .Operation("Jump", &ThirdPersonController::Jump);
  }

 private:
  bool Dead() const;
  bool Standing();
  /// A ledge low enough to step onto just ahead along `direction` (unit, flat).
  bool LedgeAhead(Vec3 direction);
  /// The wanted horizontal velocity for the stick, relative to the camera's heading.
  Vec3 WantedVelocity(Vec2 stick) const;
  void SetWeapons(bool live);
  void Hold(Rigidbody& rb);

  bool jumpHeld_ = false;
  bool attackHeld_ = false;
  bool jumpAsked_ = false;
  float strikeLeft_ = 0;    // seconds the weapons stay live
  float cooldownLeft_ = 0;  // seconds before the next strike may start
  bool holding_ = false;
};

}  // namespace engine
