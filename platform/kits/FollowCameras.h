#pragma once
// The car and bike cameras: they trail their follow target once the game sets one.

#include "platform/core/Behaviour.h"

namespace engine {

/// Shared by both cameras: eases toward a point behind and above the target.
class FollowCamera : public Behaviour {
 public:
  Ref<GameObject> target;
  float distance = 6;
  float height = 2.5f;
  float smoothing = 5;  // per second

  void LateUpdate() override;

  template <class Self>
  static void DescribeFollow(TypeBuilder<Self>& t) {
    t.Field("target", &Self::target)
        .Field("distance", &Self::distance)
        .Field("height", &Self::height)
        .Field("smoothing", &Self::smoothing);
  }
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

}  // namespace engine
