#pragma once
// The forms' cameras: each trails its target from behind and above once the game sets one, and
// pulls in when a wall comes between them (a sphere cast from the target back to the camera),
// easing back out once the way is clear. The robot's camera orbits with the look stick.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace engine {

/// Shared by every form's camera: eases toward a point behind and above the target and looks at
/// the target's middle, never from behind a wall.
class FollowCamera : public Behaviour {
 public:
  Ref<GameObject> target;
  float distance = 6;
  float height = 2.5f;
  float smoothing = 5;  // per second
  /// The point above the target's origin that the camera looks at and keeps in sight.
  float lookHeight = 1.2f;
  /// The camera's own size against walls (metres); more than its near plane.
  float collisionRadius = 0.3f;
  /// Closest it comes, however tight the corner.
  float minDistance = 0.8f;
  /// Metres per second it backs out again once the wall is gone; pulling in is at once.
  float easeOutSpeed = 4;
  /// True while a wall holds it closer than it would stand.
  bool isPulledIn = false;

  void LateUpdate() override;

  /// The point the camera keeps in sight: the target's middle.
  Vec3 LookPoint() const;

  template <class Self>
  static void DescribeFollow(TypeBuilder<Self>& t) {
    t.Field("target", &Self::target)
        .Field("distance", &Self::distance)
        .Field("height", &Self::height)
        .Field("smoothing", &Self::smoothing)
        .Field("lookHeight", &Self::lookHeight)
        .Field("collisionRadius", &Self::collisionRadius)
        .Field("minDistance", &Self::minDistance)
        .Field("easeOutSpeed", &Self::easeOutSpeed)
        .Field("isPulledIn", &Self::isPulledIn);
  }

 protected:
  /// Where the camera would stand with nothing in the way.
  virtual Vec3 Wanted(const Transform& at) const;

 private:
  Vec3 rig_{};         // the eased place, before walls
  Vec3 lastPlaced_{};  // where this camera last put itself
  bool placed_ = false;
  float reach_ = 0;  // how far from the look point walls let it stand
};

/// The vehicle physics controller's car camera.
class CarFollowCamera : public FollowCamera {
 public:
  static constexpr const char* kTypeName = "CarFollowCamera";
  static void Describe(TypeBuilder<CarFollowCamera>& t) { DescribeFollow(t); }
};

/// The motorbike camera: at start it follows the bike of the robot in play from its own list.
class BikeFollowCamera : public FollowCamera {
 public:
  static constexpr const char* kTypeName = "BikeFollowCamera";
  List<Ref<GameObject>> bikes;
  /// The preference key holding the robot number.
  std::string robotNumberKey = "CurrentItemInPlay";

  void Start() override;

  static void Describe(TypeBuilder<BikeFollowCamera>& t) {
    DescribeFollow(t);
    t.Field("bikes", &BikeFollowCamera::bikes).Field("robotNumberKey", &BikeFollowCamera::robotNumberKey);
  }
};

/// The drone flight kit's camera, behind the Bee.
class DroneFollowCamera : public FollowCamera {
 public:
  static constexpr const char* kTypeName = "DroneFollowCamera";
  static void Describe(TypeBuilder<DroneFollowCamera>& t) { DescribeFollow(t); }
};

/// The robot's camera: follows the robot in play from its own list, and the look stick swings it
/// round the robot. It does not swing on its own, so the robot runs where the stick points.
class ThirdPersonCamera : public FollowCamera {
 public:
  static constexpr const char* kTypeName = "ThirdPersonCamera";
  List<Ref<GameObject>> players;
  std::string robotNumberKey = "CurrentItemInPlay";
  Ref<Joystick> lookStick;
  float orbitSpeed = 150;  // degrees per second at full stick
  /// Degrees about y; 0 looks along +z.
  float orbitYaw = 0;

  void Start() override;
  void LateUpdate() override;

  static void Describe(TypeBuilder<ThirdPersonCamera>& t) {
    DescribeFollow(t);
    t.Field("players", &ThirdPersonCamera::players)
        .Field("robotNumberKey", &ThirdPersonCamera::robotNumberKey)
        .Field("lookStick", &ThirdPersonCamera::lookStick)
        .Field("orbitSpeed", &ThirdPersonCamera::orbitSpeed)
        .Field("orbitYaw", &ThirdPersonCamera::orbitYaw);
  }

 protected:
  Vec3 Wanted(const Transform& at) const override;
};

}  // namespace engine
