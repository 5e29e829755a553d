#pragma once
// What the six traffic-car counters share: on the levels listed, a blown-up car is a kill.

#include "platform/core/Behaviour.h"

namespace game {

class TrafficCarCounter : public engine::Behaviour {
 public:
  int32_t firehitCount = 0;
  /// The levels on which destroying this car counts; a level listed twice counts twice.
  engine::List<int32_t> car_destroy_levls;

  void OnTriggerEnter(engine::Collider& other) override;

  template <class T>
  static void DescribeCounter(engine::TypeBuilder<T>& t) {
    t.Field("firehitCount", &T::firehitCount).Field("car_destroy_levls", &T::car_destroy_levls);
  }
};

}  // namespace game
